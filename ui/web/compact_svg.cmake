# Writes the site's copy of an SVG picture without its comments, XML
# declaration and indentation, which draw nothing: the browser fetches the
# icon on every first visit, twice in some (the page's icon and the web app
# manifest's).
#   cmake -DSOURCE=manevr.svg -DOUTPUT=site/manevr.svg -P compact_svg.cmake
file(READ ${SOURCE} svg)
string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" svg "${svg}")
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" svg "${svg}")
string(REGEX REPLACE "\n[ ]*" "" svg "${svg}")
string(STRIP "${svg}" svg)
file(WRITE ${OUTPUT} "${svg}\n")
