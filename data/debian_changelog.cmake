# SPDX-License-Identifier: MIT
# cmake -DCHANGELOG=CHANGELOG.md -DOUTPUT=changelog -DMAINTAINER="name <address>" -DFIRST=VERSION
#       -P this file
#
# Writes the changelog of the Debian package from CHANGELOG.md: one entry per "## [VERSION] -
# YYYY-MM-DD" section from the release FIRST on, the first that was packaged (the package has no
# history before it, and Debian's changelog asks a newer date of each entry), its "- " items as
# "  * " items, each under a "### Kind" heading starting with that kind ("Added: "), wrapped
# within 78 columns, code quotes without their backticks.
cmake_minimum_required(VERSION 3.25)

# The day of the week of a Gregorian date, as Debian's changelog writes it (Zeller's rule).
function(week_day year month day result)
  if(month LESS 3)
    math(EXPR month "${month} + 12")
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR k "${year} % 100")
  math(EXPR j "${year} / 100")
  math(EXPR h "(${day} + (13 * (${month} + 1)) / 5 + ${k} + ${k} / 4 + ${j} / 4 + 5 * ${j}) % 7")
  set(names Sat Sun Mon Tue Wed Thu Fri)
  list(GET names ${h} name)
  set(${result} ${name} PARENT_SCOPE)
endfunction()

# Appends to the variable out the words of text as one item, "  * " then "    ", lines of at
# most 78 columns.
function(append_item text)
  string(REGEX REPLACE "[ \t]+" ";" words "${text}")
  set(line "  *")
  set(lines "")
  foreach(word IN LISTS words)
    # The mark of a semicolon is one column wide.
    string(REPLACE "<semicolon>" ";" shown "${line} ${word}")
    string(LENGTH "${shown}" length)
    if(length GREATER 78 AND NOT line STREQUAL "  *" AND NOT line STREQUAL "   ")
      string(APPEND lines "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(out "${out}${lines}${line}\n" PARENT_SCOPE)
endfunction()

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
# Semicolons would split CMake's lists, so they are carried as a mark until the end.
file(READ "${CHANGELOG}" source)
string(REPLACE ";" "<semicolon>" source "${source}")
string(REPLACE "`" "" source "${source}")
string(REPLACE "\n" ";" source "${source}")
set(out "")
set(version "")
set(kind "")
set(item "")

# Closes the item being gathered, and with a trailer the entry too.
macro(end_item)
  if(NOT item STREQUAL "")
    append_item("${item}")
    set(item "")
  endif()
endmacro()
macro(end_entry)
  end_item()
  if(NOT version STREQUAL "")
    string(APPEND out "\n -- ${MAINTAINER}  ${stamp}\n\n")
  endif()
endmacro()

foreach(line IN LISTS source)
  if(line MATCHES "^## \\[([0-9][^]]*)\\] - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])")
    end_entry()
    set(version ${CMAKE_MATCH_1})
    if(version VERSION_LESS FIRST)
      set(version "")
      break()
    endif()
    set(year ${CMAKE_MATCH_2})
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    week_day(${year} ${month} ${day} wday)
    math(EXPR month_index "${month} - 1")
    list(GET months ${month_index} month_name)
    set(stamp "${wday}, ${CMAKE_MATCH_4} ${month_name} ${year} 00:00:00 +0000")
    string(APPEND out "varidiv (${version}) unstable; urgency=medium\n\n")
  elseif(version STREQUAL "")
    # The heading and the introduction above the first release.
  elseif(line MATCHES "^### (.*)")
    end_item()
    set(kind "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^- (.*)")
    end_item()
    set(item "${kind}: ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  +(.*)" AND NOT item STREQUAL "")
    string(APPEND item " ${CMAKE_MATCH_1}")
  endif()
endforeach()
end_entry()
string(REPLACE "<semicolon>" ";" out "${out}")
string(STRIP "${out}" out)
file(WRITE "${OUTPUT}" "${out}\n")
