# Writes the page into SITE: index.html and the files it loads, from their
# sources in ui/web, the stored layout, which the generator (page_html.cpp,
# built for Node) gives as markup and as placing rules, and the program
# (LOADER, emscripten's loader, beside its MODULE, the .wasm): @FORMS@ in
# index.html becomes the forms, and the rules follow manevr.css's own.
# @START@ becomes start.js in its shortest form, the page's one inline
# script, and @START_DIGEST@ its SHA-256 in base64, by which the page's
# Content-Security-Policy allows it.
#
# Each file that index.html loads is named after its content: the first 12
# hex digits of its SHA-256 between its stem and its extension
# (manevr.0123456789ab.wasm). A browser may keep such a file for good and
# hand it to any page that asks for that name, from any build: a name is one
# content. So each file is written after the ones it names, and its name
# taken from what was written: the module, the loader (which names the
# module), the stylesheet, page.js, then index.html, which names them all
# and keeps its name. The scripts and the stylesheet go through minify.mjs
# (Debian's terser and clean-css, from NODE_MODULES) on the way.
#
#   cmake -DNODE=node -DNODE_MODULES=/usr/share/nodejs -DGENERATOR=manevr_page.js -DSOURCE=ui/web
#         -DSITE=build/web/site -DLOADER=program/manevr.js -DMODULE=program/manevr.wasm -P make_page.cmake
foreach(name NODE NODE_MODULES GENERATOR SOURCE SITE LOADER MODULE)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "make_page.cmake: -D${name}= is missing")
  endif()
endforeach()

# Writes the shortest form of a script or of the stylesheet (minify.mjs).
function(minify)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${NODE_MODULES} ${NODE} ${SOURCE}/minify.mjs ${ARGN}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "make_page.cmake: minify.mjs ${ARGN} failed: ${status}")
  endif()
endfunction()

# Renames SITE/FILE (stem.extension) to its content's name, given in OUT.
function(name_by_content file out)
  file(SHA256 ${SITE}/${file} digest)
  string(SUBSTRING ${digest} 0 12 tag)
  string(REGEX REPLACE "^([^.]+)\\." "\\1.${tag}." named ${file})
  file(RENAME ${SITE}/${file} ${SITE}/${named})
  set(${out} ${named} PARENT_SCOPE)
endfunction()

# emscripten 3.1.6's loader takes Node 18's and 20's built-in fetch for a
# browser's and fails on a file path; without it, it reads the file.
foreach(part html css)
  execute_process(COMMAND ${NODE} --no-experimental-fetch ${GENERATOR} ${part}
                  OUTPUT_VARIABLE generated_${part} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "make_page.cmake: ${GENERATOR} ${part} failed: ${status}")
  endif()
endforeach()

file(COPY_FILE ${MODULE} ${SITE}/manevr.wasm)
name_by_content(manevr.wasm MANEVR_MODULE)

# The loader names its module by the file name that the linker gave it, as a
# string (once or twice by emscripten, once more by the error box's
# JavaScript), and finds it beside itself.
file(READ ${LOADER} loader)
string(REGEX REPLACE "([\"'])manevr\\.wasm([\"'])" "\\1${MANEVR_MODULE}\\2" named_loader "${loader}")
if(named_loader STREQUAL loader OR named_loader MATCHES "manevr\\.wasm")
  message(FATAL_ERROR "make_page.cmake: ${LOADER} names manevr.wasm otherwise than as a string of its own")
endif()
file(WRITE ${SITE}/manevr.js "${named_loader}")
name_by_content(manevr.js MANEVR_LOADER)

# The stylesheet's comments and layout are for its readers here, not for
# every visitor's download (minify.mjs).
file(READ ${SOURCE}/manevr.css stylesheet)
file(WRITE ${SITE}/manevr.css "${stylesheet}\n${generated_css}")
minify(--stylesheet ${SITE}/manevr.css)
name_by_content(manevr.css MANEVR_STYLESHEET)

minify(${SOURCE}/page.js ${SITE}/page.js)
name_by_content(page.js MANEVR_PAGE_SCRIPT)

minify(--script ${SOURCE}/start.js ${SITE}/start.js)
file(READ ${SITE}/start.js START)
execute_process(COMMAND ${NODE} -e "process.stdout.write(require('crypto').createHash('sha256').update(require('fs').readFileSync(process.argv[1])).digest('base64'))"
                        ${SITE}/start.js
                OUTPUT_VARIABLE START_DIGEST RESULT_VARIABLE status)
file(REMOVE ${SITE}/start.js)
if(NOT status EQUAL 0 OR START_DIGEST STREQUAL "")
  message(FATAL_ERROR "make_page.cmake: the digest of start.js failed: ${status}")
endif()

set(FORMS "${generated_html}")
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
