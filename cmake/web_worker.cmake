# Writes the site's service worker from its template: the list of the site's
# files and a version that is the digest of them all, so that any change to
# any file makes a new worker. Run by the browser build after the site is
# complete:  cmake -DSITE=... -DTEMPLATE=... -DFILES=a,b,... -P web_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
foreach(f IN LISTS FILES)
    file(SHA256 "${SITE}/${f}" d)
    string(APPEND digests "${f}:${d}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 ZK_WEB_VERSION)
set(ZK_WEB_FILES "'./'")
foreach(f IN LISTS FILES)
    string(APPEND ZK_WEB_FILES ", '${f}'")
endforeach()
configure_file("${TEMPLATE}" "${SITE}/zentile-sw.js" @ONLY)
