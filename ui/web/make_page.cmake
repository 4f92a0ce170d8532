# Writes the page's index.html and manevr.css into SITE from their sources
# in ui/web and the stored layout, which the generator (page_html.cpp, built
# for Node) gives as markup and as placing rules: @FORMS@ in index.html
# becomes the forms, and the rules follow manevr.css's own. @START@ becomes
# start.js without its comments, the page's one inline script, and
# @START_DIGEST@ its SHA-256 in base64, by which the page's
# Content-Security-Policy allows it.
#
#   cmake -DNODE=node -DGENERATOR=manevr_page.js -DSOURCE=ui/web -DSITE=build/web/site -P make_page.cmake
foreach(name NODE GENERATOR SOURCE SITE)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "make_page.cmake: -D${name}= is missing")
  endif()
endforeach()

# emscripten 3.1.6's loader takes Node 18's and 20's built-in fetch for a
# browser's and fails on a file path; without it, it reads the file.
foreach(part html css)
  execute_process(COMMAND ${NODE} --no-experimental-fetch ${GENERATOR} ${part}
                  OUTPUT_VARIABLE generated_${part} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "make_page.cmake: ${GENERATOR} ${part} failed: ${status}")
  endif()
endforeach()

# The digest as a policy writes it: the 32 bytes in base64.
function(base64_of_hex hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(text "")
  foreach(at RANGE 0 ${length} 6)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    if(digits EQUAL 0)
      break()
    endif()
    # A short last group is padded with zero bits, and with = for each
    # missing byte.
    math(EXPR bits "0x${group} << (24 - ${digits} * 4)")
    math(EXPR kept "(${digits} / 2 * 8 + 5) / 6")
    foreach(shift 18 12 6 0)
      if(kept GREATER 0)
        math(EXPR index "(${bits} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 char)
        string(APPEND text "${char}")
        math(EXPR kept "${kept} - 1")
      else()
        string(APPEND text "=")
      endif()
    endforeach()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE}/start.js START)
string(REGEX REPLACE "(^|\n)[ ]*//[^\n]*" "" START "${START}")
string(STRIP "${START}" START)
string(SHA256 digest "${START}")
base64_of_hex(${digest} START_DIGEST)

set(FORMS "${generated_html}")
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
file(READ ${SOURCE}/manevr.css stylesheet)
file(WRITE ${SITE}/manevr.css "${stylesheet}\n/* The stored layout's places, written by the build. */\n${generated_css}")
