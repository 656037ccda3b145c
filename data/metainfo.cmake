# SPDX-License-Identifier: MIT
# varidiv_write_metainfo(TEMPLATE OUTPUT ID HOMEPAGE): the AppStream metadata of TEMPLATE
# (data/varidiv.metainfo.xml) written to OUTPUT, with ID as the component's id and HOMEPAGE as the
# project's page. The part between "<!-- homepage only -->" and "<!-- end homepage only -->" (the
# screenshot, whose image lies under the page, and the page's own address) is kept only where
# HOMEPAGE names a page, so that a build without one points nowhere; the markers themselves and
# the template's header comment are left out. OUTPUT is rewritten only when its text changes.
#
# As a script: cmake -DTEMPLATE=... -DOUTPUT=... -DID=... [-DHOMEPAGE=...] -P data/metainfo.cmake
function(varidiv_write_metainfo template output id homepage)
  file(READ ${template} text)
  string(REGEX REPLACE "<!-- The AppStream metadata as [^>]*-->\n" "" text "${text}")
  if(homepage)
    string(REGEX REPLACE "/+$" "" page "${homepage}")
    string(REGEX REPLACE "[ ]*<!-- (end )?homepage only -->\n" "" text "${text}")
  else()
    set(page "")
    string(REGEX REPLACE "[ ]*<!-- homepage only -->\n.*<!-- end homepage only -->\n" "" text
           "${text}")
  endif()
  set(VARIDIV_METAINFO_ID "${id}")
  set(VARIDIV_HOMEPAGE "${page}")
  string(CONFIGURE "${text}" text @ONLY)
  set(old "")
  if(EXISTS ${output})
    file(READ ${output} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${output} "${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED HOMEPAGE)
    set(HOMEPAGE "")
  endif()
  varidiv_write_metainfo(${TEMPLATE} ${OUTPUT} ${ID} "${HOMEPAGE}")
endif()
