/*
 * Holds the table of racing figures and answers questions about a row: its displayed name, its
 * mount and which row an index means. The table is constant data that the rest reads; the two
 * lookups accept indices from outside its range, one by stopping at the last row and the other by
 * starting over.
 */
#include "race/heroes.hpp"

#include "base/i18n.hpp"

#include <algorithm>

namespace halvoria::race {

// Characters fill name, race, sex and outfit in order and leave the display at 0; creatures set
// just name and display, so their race stays 0. is_creature rests on that split, so a character
// row must not gain a display. New rows belong at the end, and hero_count must grow with them.
const std::array<Hero, hero_count> heroes{{
    {"Zwerg", 3, 0, {16951, 16952, 16953, 16954, 16955, 16956, 16957, 16958}},
    {"Gnomin", 7, 1, {16912, 16913, 16914, 16915, 16916, 16917, 16918, 16818}},
    {"Goblin", 9, 0, {16905, 16906, 16907, 16908, 16909, 16910, 16911, 16832}},
    {"Blutelfe", 10, 1, {16919, 16920, 16921, 16922, 16923, 16924, 16925, 16926}},
    {"Tauren", 6, 0, {16943, 16944, 16945, 16946, 16947, 16948, 16949, 16950}},
    {"Orcin", 2, 1, {16959, 16960, 16961, 16962, 16963, 16964, 16965, 16966}},
    {"Mensch", 1, 0, {16853, 16854, 16855, 16856, 16857, 16858, 16859, 16860}},
    {"Nachtelfe", 4, 1, {16897, 16898, 16899, 16900, 16901, 16902, 16903, 16904}},
    {"Untoter", 5, 0, {16927, 16928, 16929, 16930, 16931, 16932, 16933, 16934}},
    {"Troll", 8, 0, {16935, 16936, 16937, 16938, 16939, 16940, 16941, 16942}},
    {"Draenei", 11, 1, {22424, 22425, 22426, 22427, 22428, 22429, 22430, 22431}},
    {"Worgen", 22, 0, {16820, 16821, 16822, 16823, 16824, 16825, 16826, 16827}},
    {"Pandaren", 24, 0, {16837, 16838, 16839, 16840, 16841, 16842, 16843, 16844}},
    {"Nachtgeborene", 27, 1, {16795, 16796, 16797, 16798, 16799, 16800, 16801, 16802}},
    {"Hochbergtauren", 28, 0, {16828, 16829, 16830, 16831, 16833, 16834, 16835, 16836}},
    {"Leerenelfe", 29, 1, {22504, 22505, 22506, 22507, 22508, 22509, 22510, 22511}},
    {"Lichtgeschmiedeter", 30, 0, {22512, 22513, 22514, 22515, 22516, 22517, 22518, 22519}},
    {"Zandalari", 31, 0, {22464, 22465, 22466, 22467, 22468, 22469, 22470, 22471}},
    {"Kul Tiraner", 32, 0, {16845, 16846, 16847, 16848, 16849, 16850, 16851, 16852}},
    {"Dunkeleisenzwergin", 34, 1, {16861, 16862, 16863, 16864, 16865, 16866, 16867, 16868}},
    {"Vulpera", 35, 1, {22436, 22437, 22438, 22439, 22440, 22441, 22442, 22443}},
    {"Mag'har", 36, 0, {22416, 22417, 22418, 22419, 22420, 22421, 22422, 22423}},
    {"Mechagnom", 37, 0, {22496, 22497, 22498, 22499, 22500, 22501, 22502, 22503}},
    {"Irdener", 84, 0, {22476, 22477, 22478, 22479, 22480, 22481, 22482, 22483}},
    {.name = "Murloc", .display = 31},
    {.name = "Oger", .display = 415},
    {.name = "Kobold", .display = 26},
    {.name = "Furbolg", .display = 145},
    {.name = "Stacheleber", .display = 81624},
}};

std::string Hero::title() const {
    return named("hero", name);
}

// Chosen by race alone, so sex and outfit make no difference. Creatures carry race 0 and fall to
// the default, as do races 3 and 84 of the table.
std::uint32_t Hero::mount() const {
    switch (race) {
    case 1:
    case 22:
    case 32: return 2402;
    case 2: return 207;
    case 4:
    case 27: return 72832;
    case 5: return 5228;
    case 6: return 12240;
    case 7:
    case 37: return 6544;
    case 8:
    case 31: return 4806;
    case 9: return 35250;
    case 10: return 129973;
    case 11: return 17063;
    case 24: return 42250;
    case 28: return 64583;
    case 29: return 81648;
    case 30: return 59339;
    case 34: return 58772;
    case 35: return 75322;
    case 36: return 52642;
    default: return default_mount;
    }
}

// Index hero_count, the first one beyond the table, gives the last row.
const Hero& clamped_hero(std::size_t index) {
    return heroes[std::min(index, hero_count - 1)];
}

// Index hero_count gives row 0 and hero_count + 1 gives row 1.
const Hero& wrapped_hero(std::size_t index) {
    return heroes[index % hero_count];
}

} // namespace halvoria::race
