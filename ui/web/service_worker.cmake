# Writes the site's service worker: sw.js.in with the site's files and the
# SHA-256 of each, and a cache name made of the version and a digest of
# those files, so that any change to the site is a new cache (minify.mjs
# then takes the template's comments out). A file may be given by a
# pattern of its name (manevr.*.wasm, for a name that the build took from
# its content), which must match exactly one file of the site; such a
# file's name holds the first 12 hex digits of its SHA-256 already, and the
# worker is given those alone to check it by (a name is one content).
#   cmake -DTEMPLATE=sw.js.in -DSITE=site -DVERSION=1.2 -DFILES="index.html;manevr.*.wasm;..." -P service_worker.cmake
set(names "")
set(content_named "")
foreach(pattern IN LISTS FILES)
  file(GLOB matched LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/${pattern})
  list(LENGTH matched count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "service_worker.cmake: ${count} files of ${SITE} match ${pattern}, not one: ${matched}")
  endif()
  list(APPEND names ${matched})
  if(pattern MATCHES "[*]")
    list(APPEND content_named ${matched})
  endif()
endforeach()
set(digests "")
set(entries "")
foreach(file IN LISTS names)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(FIND content_named ${file} named)
  if(named GREATER_EQUAL 0)
    string(SUBSTRING ${digest} 0 12 digest)
    if(NOT file MATCHES "^[^.]+\\.${digest}\\.")
      message(FATAL_ERROR "service_worker.cmake: ${file} is not named after its SHA-256, ${digest}...")
    endif()
  endif()
  list(APPEND entries "\"${file}\": \"${digest}\"")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(MANEVR_WEB_CACHE "manevr-${VERSION}-${digest}")
list(JOIN entries ", " MANEVR_WEB_FILES)
file(READ ${TEMPLATE} template)
file(CONFIGURE OUTPUT ${SITE}/sw.js CONTENT "${template}" @ONLY)
