# The browser build: the window program with the page's own main
# (src/app/page_main.cpp), linked by emcc to horde.js and horde.wasm, with
# data/ and the font packed into horde.data, beside the page web/index.html.
# `./run web` configures it with emcmake (docs/web.md).
if(NOT HORDE_FRONTEND)
  message(FATAL_ERROR "the browser build is the window program: HORDE_FRONTEND must be ON")
endif()

set(HORDE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    CACHE FILEPATH "the DejaVu Sans font packed into the page (fonts-dejavu-core)")
set(HORDE_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "where the page's files are written")
if(NOT EXISTS "${HORDE_WEB_FONT}")
  message(FATAL_ERROR "the font ${HORDE_WEB_FONT} is missing: install fonts-dejavu-core")
endif()

# SDL's sound in the page calls these emscripten helpers from its JavaScript.
# A response file carries the names: CMake's escaping of `$` in link options
# does not survive the shell.
file(WRITE "${CMAKE_BINARY_DIR}/web-link-sdl.rsp"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")

add_executable(horde-page src/app/page_main.cpp)
target_link_libraries(horde-page PRIVATE horde_cli horde_frontend)
set_target_properties(horde-page PROPERTIES OUTPUT_NAME horde SUFFIX ".js"
                                            RUNTIME_OUTPUT_DIRECTORY "${HORDE_WEB_OUT}")
# The font keeps its desktop path, where Fonts looks first; data/ is at /data
# (the page passes --data). The page keeps the progress store in IndexedDB
# itself (web/index.html).
target_link_options(horde-page PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${HORDE_WEB_FONT}@${HORDE_WEB_FONT}"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=[FS,ENV]
  "@${CMAKE_BINARY_DIR}/web-link-sdl.rsp"
  -sMIN_WEBGL_VERSION=1)
# The packed data changes with the files, which the linker does not see.
file(GLOB_RECURSE HORDE_WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET horde-page APPEND PROPERTY LINK_DEPENDS ${HORDE_WEB_DATA})

# The page itself beside what it loads, the list of its files (the sizes the
# loading bar counts, the version the service worker keeps), and each file
# compressed ahead for the server (web/pack.py; it rewrites only what changed).
find_program(HORDE_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)  # Debian's, with PIL
find_program(HORDE_BROTLI brotli)
add_custom_target(horde-page-files ALL
  COMMAND "${HORDE_WEB_PYTHON}" "${CMAKE_SOURCE_DIR}/web/pack.py" "${CMAKE_SOURCE_DIR}/web"
          "${HORDE_WEB_OUT}" "$<$<BOOL:${HORDE_BROTLI}>:${HORDE_BROTLI}>"
  COMMENT "Laying out the page and compressing its files")
add_dependencies(horde-page-files horde-page)
