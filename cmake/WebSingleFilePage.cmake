# The single-file page's index.html: the browser page without the links to the web app's own files
# (the manifest and the icons), which a page opened from a file:// address cannot fetch.
#   cmake -DIN=index.html -DOUT=single/index.html -P cmake/WebSingleFilePage.cmake
file(READ ${IN} page)
string(REGEX REPLACE "<link rel=\"(manifest|icon|apple-touch-icon)\"[^>]*>\n?" "" page "${page}")
file(WRITE ${OUT} "${page}")
