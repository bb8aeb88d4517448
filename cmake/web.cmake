# The browser build (Emscripten): the same libraries on the web host, and the
# page beside them in ${CMAKE_BINARY_DIR}/site. Included by the top-level
# CMakeLists.txt when the toolchain is Emscripten; needs no download: zlib's
# one call is our own inflate, and nothing of Emscripten's ports is used.
#
# ZK_WEB_DATA_DIR: a data/ folder made by the desktop build's asset generator
# (the generator draws with cairo and cannot run in the browser build).
set(ZK_WEB_DATA_DIR "" CACHE PATH "data/ folder painted by the desktop build's asset generator")
if(NOT ZK_WEB_DATA_DIR OR NOT EXISTS "${ZK_WEB_DATA_DIR}/zentile-pda.kvp")
    message(FATAL_ERROR "ZK_WEB_DATA_DIR must name a built data/ folder (scripts/web makes one)")
endif()

set(ZK_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(ZK_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/platform/web/page)

# WebAssembly SIMD (every current browser has it) lets the compiler widen the
# span loops: about a tenth off the title's frame.
add_compile_options(-O2 -msimd128)
# program_folder.cpp gives the portable layout the configuration step reads: the page's /data/.
zk_library(zk_platform platform GLOBS src/platform/host.cpp src/platform/program_folder.cpp src/platform/gamepad_keys.cpp
           src/platform/web/*.cpp)
# The web folder's zlib.h stands in for zlib's, for the graphics module's one call.
target_include_directories(zk_platform BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/src/platform/web/zlib)
zk_engine_libraries()

add_executable(zentile ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp ${CMAKE_SOURCE_DIR}/src/app/configure.cpp
               ${CMAKE_SOURCE_DIR}/src/app/game_dump.cpp)
target_include_directories(zentile PRIVATE ${ZK_INCLUDE_app})
target_link_libraries(zentile PRIVATE zk_frontend)
set_target_properties(zentile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZK_WEB_SITE} SUFFIX ".js")
file(GLOB ZK_WEB_DATA_FILES ${ZK_WEB_DATA_DIR}/*.kvp ${ZK_WEB_DATA_DIR}/*.kar ${ZK_WEB_DATA_DIR}/*.mo)
# The catalogues of the languages, beside the pictures.
file(GLOB ZK_WEB_CATALOGUES ${ZK_WEB_DATA_DIR}/*.mo)
set(ZK_WEB_CATALOGUE_OPTIONS)
foreach(mo IN LISTS ZK_WEB_CATALOGUES)
    get_filename_component(name ${mo} NAME)
    list(APPEND ZK_WEB_CATALOGUE_OPTIONS "SHELL:--preload-file ${mo}@/data/${name}")
endforeach()
target_link_options(zentile PRIVATE
    -O2
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString,stringToUTF8
    # The shipped files only; the player's files come from the browser's storage.
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/zentile-pda.kvp@/data/zentile-pda.kvp"
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/textures-pda.kvp@/data/textures-pda.kvp"
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/logo-pda.kvp@/data/logo-pda.kvp"
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/font-pda.kvp@/data/font-pda.kvp"
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/glyphs-pda.kvp@/data/glyphs-pda.kvp"
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/font-small-pda.kvp@/data/font-small-pda.kvp"
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/desktop-pda.kvp@/data/desktop-pda.kvp"
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/labels-pda.kvp@/data/labels-pda.kvp"
    "SHELL:--preload-file ${ZK_WEB_DATA_DIR}/sounds.kar@/data/sounds.kar"
    ${ZK_WEB_CATALOGUE_OPTIONS})
set_property(TARGET zentile APPEND PROPERTY LINK_DEPENDS ${ZK_WEB_DATA_FILES})

# The page: copied beside the program.
file(GLOB ZK_WEB_PAGE_FILES CONFIGURE_DEPENDS ${ZK_WEB_PAGE}/*)
set(ZK_WEB_PAGE_OUT)
foreach(f IN LISTS ZK_WEB_PAGE_FILES)
    get_filename_component(n ${f} NAME)
    add_custom_command(OUTPUT ${ZK_WEB_SITE}/${n} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${ZK_WEB_SITE}/${n} DEPENDS ${f})
    list(APPEND ZK_WEB_PAGE_OUT ${ZK_WEB_SITE}/${n})
endforeach()
# The music is not preloaded: the page fetches it beside itself once the title shows.
foreach(n music-title.ogg music-calm.ogg music-lively.ogg music-scores.ogg)
    add_custom_command(OUTPUT ${ZK_WEB_SITE}/${n}
        COMMAND ${CMAKE_COMMAND} -E copy ${ZK_WEB_DATA_DIR}/${n} ${ZK_WEB_SITE}/${n} DEPENDS ${ZK_WEB_DATA_DIR}/${n})
    list(APPEND ZK_WEB_PAGE_OUT ${ZK_WEB_SITE}/${n})
endforeach()
# The game's painted icons (the desktop build's asset generator makes them beside data/).
set(ZK_WEB_ICON_DIR "${ZK_WEB_DATA_DIR}/../icons" CACHE PATH "The asset generator's icons")
foreach(n zentile.svg zentile-32.png zentile-192.png zentile-512.png zentile-maskable-192.png zentile-maskable-512.png)
    add_custom_command(OUTPUT ${ZK_WEB_SITE}/${n}
        COMMAND ${CMAKE_COMMAND} -E copy ${ZK_WEB_ICON_DIR}/${n} ${ZK_WEB_SITE}/${n} DEPENDS ${ZK_WEB_ICON_DIR}/${n})
    list(APPEND ZK_WEB_PAGE_OUT ${ZK_WEB_SITE}/${n})
endforeach()
# The page's own words in every language and its manifest in each (the desktop build's msgpot
# writes them from the catalogues beside data/).
set(ZK_WEB_WORDS_DIR "${ZK_WEB_DATA_DIR}/../page" CACHE PATH "The page's words from the catalogues")
if(NOT EXISTS "${ZK_WEB_WORDS_DIR}/zentile-words.js")
    message(FATAL_ERROR "${ZK_WEB_WORDS_DIR}/zentile-words.js is missing: build the desktop build's catalogues target")
endif()
file(GLOB ZK_WEB_WORDS_FILES RELATIVE ${ZK_WEB_WORDS_DIR} CONFIGURE_DEPENDS
     ${ZK_WEB_WORDS_DIR}/zentile-words.js ${ZK_WEB_WORDS_DIR}/manifest-*.webmanifest)
foreach(n IN LISTS ZK_WEB_WORDS_FILES)
    add_custom_command(OUTPUT ${ZK_WEB_SITE}/${n}
        COMMAND ${CMAKE_COMMAND} -E copy ${ZK_WEB_WORDS_DIR}/${n} ${ZK_WEB_SITE}/${n} DEPENDS ${ZK_WEB_WORDS_DIR}/${n})
    list(APPEND ZK_WEB_PAGE_OUT ${ZK_WEB_SITE}/${n})
endforeach()
add_custom_target(page ALL DEPENDS ${ZK_WEB_PAGE_OUT})

# The offline copy: a service worker that lists every file of the site, with
# a version made from their contents.
set(ZK_WEB_CACHED index.html zentile-page.js manifest.webmanifest zentile.js zentile.wasm zentile.data
    zentile.svg zentile-32.png zentile-192.png zentile-512.png zentile-maskable-192.png zentile-maskable-512.png
    music-title.ogg music-calm.ogg music-lively.ogg music-scores.ogg ${ZK_WEB_WORDS_FILES})
set(ZK_WEB_WORKER ${CMAKE_SOURCE_DIR}/src/platform/web/worker/zentile-sw.js.in)
string(REPLACE ";" "," ZK_WEB_CACHED_LIST "${ZK_WEB_CACHED}")
add_custom_command(OUTPUT ${ZK_WEB_SITE}/zentile-sw.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${ZK_WEB_SITE} -DTEMPLATE=${ZK_WEB_WORKER} -DFILES=${ZK_WEB_CACHED_LIST}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
    DEPENDS zentile ${ZK_WEB_PAGE_OUT} ${ZK_WEB_DATA_FILES} ${ZK_WEB_WORKER} ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
    COMMENT "Writing the service worker")
add_custom_target(worker ALL DEPENDS ${ZK_WEB_SITE}/zentile-sw.js)
add_dependencies(worker page zentile)
