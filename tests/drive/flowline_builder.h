// Builds a flowline from indented lines, without the editors:
//
//     display Sky box=0,0,200,100 color=0000FF
//     decision Loop repeat=times times=3
//       mark A
//       calc Out: if n > 1 then GoTo($End)
//     framework Book
//       entry mark In
//       map Page
//     mark End
//
// A line is [entry|exit] TYPE TITLE [SETTING[=VALUE]...] [: SCRIPT]. Titles and values have no blanks; the
// settings are listed in flowline_builder.cpp; `vars=Args,Result` gives the icon variables of its own. In
// scripts, $Title is that icon's id and \r a line break. The type `mark` is a calculation that adds its title
// and a blank to the variable `trace`, and the line `file SETTING...` sets the options of the course.
#pragma once

#include <string_view>

#include "core/ids.h"

namespace loom {

/// Appends to the main flowline of the course. Throws `std::invalid_argument` for a line that makes no sense.
void buildFlowline(std::string_view description);

/// The course's icon of that title; throws when there is none.
IconId iconTitled(std::string_view title);

}  // namespace loom
