# Writes the page's index.html and manevr.css into SITE from their sources
# in ui/web and the stored layout, which the generator (page_html.cpp, built
# for Node) gives as markup and as placing rules: @FORMS@ in index.html
# becomes the forms, and the rules follow manevr.css's own.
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

set(FORMS "${generated_html}")
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
# The stylesheet's comments and layout are for its readers here, not for
# every visitor's download.
file(READ ${SOURCE}/manevr.css stylesheet)
string(APPEND stylesheet "\n${generated_css}")
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" stylesheet "${stylesheet}")
string(REGEX REPLACE "[ ]*\n[ ]*" "\n" stylesheet "${stylesheet}")
string(REGEX REPLACE "\n+" "\n" stylesheet "${stylesheet}")
# No space or line break is needed beside a brace or after a declaration's
# colon and semicolon (a selector's colons have none after them).
string(REGEX REPLACE "[ \n]*([{};])[ \n]*" "\\1" stylesheet "${stylesheet}")
string(REGEX REPLACE ": " ":" stylesheet "${stylesheet}")
string(STRIP "${stylesheet}" stylesheet)
file(WRITE ${SITE}/manevr.css "${stylesheet}\n")
