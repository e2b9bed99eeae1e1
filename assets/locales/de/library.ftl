# Course editor: kinds of model in the object library
