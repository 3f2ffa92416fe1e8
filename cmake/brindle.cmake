# The two include roots: src/ for the application's libraries, tools/ for the tools'.
set(BRINDLE_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(BRINDLE_TOOLS_ROOT ${PROJECT_SOURCE_DIR}/tools)

# One warning set for every target of the project.
add_library(brindle_warnings INTERFACE)
target_compile_options(brindle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough
  # GCC 12 reports false -Wrestrict overlaps inside std::string concatenation at -O2 and above.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  $<$<BOOL:${BRINDLE_WERROR}>:-Werror>)

# brindle_library(NAME [HEADER_ONLY] SOURCES files... [PUBLIC libs...] [PRIVATE libs...])
# One library of the project: a static library (an interface library with HEADER_ONLY) whose
# users include its headers from the root of the tree it lives in ("platform/engine.hpp" for
# src/, "content_gen/mesh.hpp" for tools/), with the project's warnings on its own sources only.
function(brindle_library name)
  cmake_parse_arguments(ARG "HEADER_ONLY" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  cmake_path(IS_PREFIX BRINDLE_TOOLS_ROOT ${CMAKE_CURRENT_SOURCE_DIR} in_tools)
  if(in_tools)
    set(root ${BRINDLE_TOOLS_ROOT})
  else()
    set(root ${BRINDLE_SOURCE_ROOT})
  endif()
  if(ARG_HEADER_ONLY)
    if(ARG_SOURCES OR ARG_PRIVATE)
      message(FATAL_ERROR "brindle_library(${name}): a header-only library has no sources or private links")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    return()
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "brindle_library(${name}): no SOURCES listed")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} brindle_warnings)
endfunction()

# Extra compile options for the test executables' own sources: the sanitizer build compiles them
# without optimisation, which halves their build time, while the libraries they test stay
# optimised enough for the suite to run in time.
set(BRINDLE_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options added to the test executables' own sources")

# brindle_add_test(NAME [SERIAL] SOURCES sources... LIBS libs...): one GoogleTest executable
# registered with CTest. SERIAL runs its tests with nothing else beside them: tests that pace
# themselves by the wall clock (recordings) must not share the machine with the rest of the suite.
function(brindle_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} brindle_test_main GTest::gtest GTest::gmock brindle_warnings)
  target_compile_options(${name} PRIVATE ${BRINDLE_TEST_COMPILE_OPTIONS})
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" RUN_SERIAL ${serial})
endfunction()

# The content tools a build runs to make its content. BRINDLE_HOST_TOOLS names another build tree
# of the same sources whose tools run instead: the sanitizer build takes the release build's, since
# the content comes out byte-identical and the sanitized generators take minutes to make it.
set(BRINDLE_HOST_TOOLS "" CACHE PATH "A build tree of the same sources whose content tools make this build's content")

# brindle_build_tool(VAR TARGET): VAR is what runs TARGET's tool at build time and VAR_DEPENDS
# what a step running it depends on (the target here, or the host tree's file).
function(brindle_build_tool var target)
  if(BRINDLE_HOST_TOOLS)
    get_target_property(dir ${target} BINARY_DIR)
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${dir})
    set(path ${BRINDLE_HOST_TOOLS}/${relative}/${target})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "BRINDLE_HOST_TOOLS: ${path} is missing; build that tree first")
    endif()
    set(${var} ${path} PARENT_SCOPE)
    set(${var}_DEPENDS ${path} PARENT_SCOPE)
  else()
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    set(${var}_DEPENDS ${target} PARENT_SCOPE)
  endif()
endfunction()
