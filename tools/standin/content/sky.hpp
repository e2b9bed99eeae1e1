#pragma once

namespace standin {

class Content;

/// The sites' light over the day, fog and water colours, their sky models, the sun and moon, and the weather.
void add_sky(Content& content);

} // namespace standin
