# Language name, modes, sites, sections, ranks, titles and tasks
