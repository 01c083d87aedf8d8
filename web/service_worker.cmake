# Writes the site's service worker from its template: the site's files
# (FILES, comma-separated, as addresses relative to the page; "./" is the
# page) and a version named by their contents, so that every new build is a
# new cache.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DSITE=... -DVERSION=... -DFILES=... -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
  if(file STREQUAL "./")
    file(SHA256 ${SITE}/index.html digest)
  else()
    file(SHA256 ${SITE}/${file} digest)
  endif()
  string(APPEND digests "${digest}")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 12 digest)
set(KELVOMAR_SITE_VERSION "${VERSION}-${digest}")
list(JOIN quoted ", " KELVOMAR_SITE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
