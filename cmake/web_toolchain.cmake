# Compiler settings of the browser build (emscripten), before any target.
# Errors are exceptions, caught as on the desktop (emscripten leaves catching
# off by default): WebAssembly's own exceptions, so that code which may throw
# costs nothing until it does (emscripten's JavaScript-based ones call out of
# wasm around every such call).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Debian's emscripten (3.1.6) has libc++ 13, which lacks some of C++20:
# <coroutine>, std::bit_cast and the floating-point to_chars/from_chars.
# web/include adds them where they are missing (each header steps aside where
# the library has its own), the numbers over double-conversion.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
find_package(double-conversion REQUIRED)
add_library(horde_web_compat STATIC ${CMAKE_SOURCE_DIR}/web/compat/charconv.cpp)
target_include_directories(horde_web_compat PRIVATE ${CMAKE_SOURCE_DIR}/web)
target_link_libraries(horde_web_compat PRIVATE double-conversion::double-conversion)
link_libraries(horde_web_compat)
