# Helpers shared by every folder of the project.

# Our own code builds with all warnings as errors.
function(orrery_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(ORRERY_FUZZ)
    # The fuzz build uses clang, which warns of things GCC does not; there
    # they are shown but do not stop a fuzzing run. The GCC builds keep
    # every warning an error.
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
endfunction()

# The Xlibs a portable library is built against: the system's libX11 and
# Tarn, our X layer.
function(orrery_xlib_variants out)
  set(${out} x11 xlayer PARENT_SCOPE)
endfunction()

# Links `target` with the Xlib of `variant`. Every source of a layer-build
# target starts with Tarn's header check, so the compilation stops if the
# system's Xlib headers were found instead of Tarn's.
function(orrery_link_xlib target variant)
  if(variant STREQUAL "x11")
    target_link_libraries(${target} PUBLIC X11::X11)
  else()
    target_link_libraries(${target} PUBLIC tarn_xlayer)
    orrery_check_tarn_headers(${target} ${PROJECT_SOURCE_DIR}/xlayer/tarn_headers_check.h)
  endif()
endfunction()

# Force-includes `check` into every source of `target`.
function(orrery_check_tarn_headers target check)
  target_compile_options(${target} PRIVATE "SHELL:-include ${check}")
endfunction()

# orrery_xlib_program(NAME VARIANT SOURCES ... LIBS portable-lib ...)
# An executable built on the Xlib of VARIANT: each LIBS entry names a
# portable library without suffix and links its variant.
function(orrery_xlib_program name variant)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  orrery_warnings(${name})
  foreach(lib IN LISTS ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${lib}_${variant})
  endforeach()
  if(variant STREQUAL "xlayer")
    orrery_check_tarn_headers(${name} ${PROJECT_SOURCE_DIR}/xlayer/tarn_headers_check.h)
  endif()
endfunction()

# orrery_portable_library(NAME SOURCES ... VIEW folder ... [DEPENDS portable-lib ...]
#                         [LIBS lib ...])
# Portable Xlib code is compiled once per Xlib, as NAME_x11 and NAME_xlayer.
# VIEW lists the folders (from the repository root) its sources and its
# users may include from: its own and those below it (orrery_include_view).
# DEPENDS names other portable libraries (without suffix); each variant links
# the variant of the same Xlib.
function(orrery_portable_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;VIEW;DEPENDS;LIBS" ${ARGN})
  if(NOT ARG_VIEW)
    message(FATAL_ERROR "portable library ${name}: no VIEW folders")
  endif()
  orrery_include_view(view NAME ${name} BASE ${PROJECT_SOURCE_DIR} FOLDERS ${ARG_VIEW})
  orrery_xlib_variants(variants)
  foreach(variant IN LISTS variants)
    set(target ${name}_${variant})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${view})
    orrery_warnings(${target})
    orrery_link_xlib(${target} ${variant})
    foreach(dep IN LISTS ARG_DEPENDS)
      target_link_libraries(${target} PUBLIC ${dep}_${variant})
    endforeach()
    if(ARG_LIBS)
      target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    endif()
  endforeach()
endfunction()

# orrery_test(NAME SOURCES ... [LIBS ...] [LABELS ...] [WRAP symbol ...] [PREFIX text]
#             [ENVIRONMENT VAR=value ...])
# One GoogleTest program registered with CTest. WRAP adds -Wl,--wrap=symbol
# so a test can count calls into a library through __wrap_symbol.
# ENVIRONMENT sets variables for every test of the program. Programs on the
# Win32 subset stay on its headless host (TARN_HOST=headless) even where a
# display is usable; a test that wants the desktop host sets it for itself.
function(orrery_test name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;LABELS;WRAP;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  orrery_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ORRERY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORRERY_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  foreach(symbol IN LISTS ARG_WRAP)
    target_link_options(${name} PRIVATE "-Wl,--wrap=${symbol}")
  endforeach()
  # Each property's value must be one non-empty word here: an empty one
  # would be dropped and the next word taken for it.
  set(properties ENVIRONMENT_MODIFICATION TARN_HOST=set:headless)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    TEST_PREFIX "${ARG_PREFIX}"
    PROPERTIES ${properties})
endfunction()

# orrery_portable_test(NAME SOURCES ... DEPENDS portable-lib ... [LIBS ...] [WRAP ...])
# A test written once and built against each Xlib, as NAME_x11 and
# NAME_xlayer, labelled "both". The x11 variant runs under the X server the
# test script provides; the xlayer variant in process, under strict GDI
# batching.
function(orrery_portable_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBS;WRAP" ${ARGN})
  orrery_xlib_variants(variants)
  foreach(variant IN LISTS variants)
    set(libs ${ARG_LIBS})
    foreach(dep IN LISTS ARG_DEPENDS)
      list(APPEND libs ${dep}_${variant})
    endforeach()
    set(environment "")
    if(variant STREQUAL "xlayer")
      # Tarn is tested the way Windows is least kind to it.
      set(environment TARN_GDI_BATCH=strict)
    endif()
    orrery_test(${name}_${variant} SOURCES ${ARG_SOURCES} LIBS ${libs} LABELS both
                WRAP ${ARG_WRAP} PREFIX "${variant}." ENVIRONMENT ${environment})
    if(variant STREQUAL "xlayer")
      # GoogleTest before Tarn's check: X's None and Bool macros clash with it.
      orrery_check_tarn_headers(${name}_${variant}
                                ${PROJECT_SOURCE_DIR}/tests/support/tarn_headers_check.h)
    endif()
  endforeach()
endfunction()

# orrery_fuzz_target(NAME SOURCES ... LIBS ... [REPLAY fixture ...])
# A libFuzzer program in build-dir/fuzz/, only when ORRERY_FUZZ is on. The
# code under test comes from LIBS, the project's own library targets.
# REPLAY names inputs that once found a fault (tests/fixtures/fuzz/): the
# other builds run the target's entry point over them as a test.
function(orrery_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;REPLAY" ${ARGN})
  if(NOT ORRERY_FUZZ)
    if(ARG_REPLAY)
      add_executable(${name}_replay ${ARG_SOURCES}
                     ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
      set_target_properties(${name}_replay PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      orrery_warnings(${name}_replay)
      target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
      add_test(NAME fuzz.${name}.found_inputs_replay_cleanly COMMAND ${name}_replay ${ARG_REPLAY})
      set_tests_properties(fuzz.${name}.found_inputs_replay_cleanly PROPERTIES
        LABELS xlayer ENVIRONMENT "TARN_GDI_BATCH=strict;TARN_HOST=headless")
    endif()
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  orrery_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# orrery_include_view(OUT NAME name BASE dir FOLDERS folder ...)
# Makes the include path of one library: a directory of links, one per
# FOLDER of BASE, at the same relative path ("gdi/raster" appears as
# gdi/raster). A source whose include path is this view reaches its own
# folder and the folders it may use, and nothing else, so a dependency the
# list does not allow does not compile. A folder inside one already listed
# is reachable through it and gets no link of its own. OUT receives the
# view's directory.
function(orrery_include_view out)
  cmake_parse_arguments(ARG "" "NAME;BASE" "FOLDERS" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/include_views/${ARG_NAME})
  if(IS_DIRECTORY ${view})
    # Links only, never followed: a folder dropped from the list goes.
    file(REMOVE_RECURSE ${view})
  endif()
  file(MAKE_DIRECTORY ${view})
  list(REMOVE_DUPLICATES ARG_FOLDERS)
  list(SORT ARG_FOLDERS)
  set(linked "")
  foreach(folder IN LISTS ARG_FOLDERS)
    if(NOT IS_DIRECTORY ${ARG_BASE}/${folder})
      message(FATAL_ERROR "include view ${ARG_NAME}: no folder ${ARG_BASE}/${folder}")
    endif()
    set(covered FALSE)
    foreach(parent IN LISTS linked)
      string(FIND "${folder}/" "${parent}/" at)
      if(at EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(covered)
      continue()
    endif()
    get_filename_component(parent_dir ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent_dir})
    file(CREATE_LINK ${ARG_BASE}/${folder} ${view}/${folder} SYMBOLIC)
    list(APPEND linked ${folder})
  endforeach()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# orrery_refused_include_test(NAME LIKE target SOURCE file HEADER header)
# Proves a boundary of the include views: SOURCE, which includes HEADER,
# is compiled with the include path of LIKE (outside the normal build), and
# the test passes only when the compiler stops because HEADER cannot be
# found there.
function(orrery_refused_include_test name)
  cmake_parse_arguments(ARG "" "LIKE;SOURCE;HEADER" "" ${ARGN})
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${ARG_SOURCE})
  target_include_directories(${name} PRIVATE
    $<TARGET_PROPERTY:${ARG_LIKE},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name} PRIVATE
    $<TARGET_PROPERTY:${ARG_LIKE},COMPILE_DEFINITIONS>)
  add_test(NAME include_views.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${name})
  string(REPLACE "." "\\." header_pattern "${ARG_HEADER}")
  set_tests_properties(include_views.${name} PROPERTIES
    LABELS build
    PASS_REGULAR_EXPRESSION "${header_pattern}: No such file or directory")
endfunction()
