# Writes the site's service worker: sw.js.in with the list of the site's
# files and a cache name made of the version and a digest of those files,
# so that any change to the site is a new cache.
#   cmake -DTEMPLATE=sw.js.in -DSITE=site -DVERSION=1.2 -DFILES="index.html;..." -P service_worker.cmake
set(digests "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(MANEVR_WEB_CACHE "manevr-${VERSION}-${digest}")
# The site's folder itself stands for its index.html.
set(MANEVR_WEB_FILES "\"./\"")
foreach(file IN LISTS FILES)
  string(APPEND MANEVR_WEB_FILES ", \"${file}\"")
endforeach()
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
