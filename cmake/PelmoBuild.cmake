# Flags every target of the project shares.
#  -fexec-charset=CP932: narrow literals are Shift-JIS bytes, as the game's texts and fonts expect.
#  -ffp-contract=off: single-precision results as written (no fused multiply-add).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(
    -Wall -Wextra
    -Wno-format-truncation  # fixed-size buffers cut long texts on purpose
    -ffp-contract=off
    -fno-strict-aliasing
    "$<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP932>"
    "$<$<COMPILE_LANGUAGE:C>:-fexec-charset=CP932>")
elseif(PELMO_FUZZ)
  # Only g++ converts literals to code page 932; clang builds the fuzz targets only, with UTF-8 literals.
  add_compile_options(-Wall -Wextra -ffp-contract=off -fno-strict-aliasing)
else()
  message(FATAL_ERROR "The game builds with g++; clang builds only the fuzz targets (-DPELMO_FUZZ=ON)")
endif()

# The fuzz build: clang with coverage feedback for libFuzzer and both sanitizers on every library.
if(PELMO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -Wno-unknown-warning-option)
  add_link_options(-fsanitize=address,undefined)
endif()

# For a target whose __FILE__ must name its source relative to the tree ("qmk/Graphic/Graphic.cpp"),
# whatever folder the tree was built in: the platform layer's DirectX failure blocks in the log. The
# compiler sees the absolute path, or (through ccache's base folder) the path from the build folder.
set(PELMO_RELATIVE_FILE_NAMES "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
file(RELATIVE_PATH pelmo_tree_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "/+$" "" pelmo_tree_from_build "${pelmo_tree_from_build}")
if(pelmo_tree_from_build)
  list(APPEND PELMO_RELATIVE_FILE_NAMES "-fmacro-prefix-map=${pelmo_tree_from_build}/=")
endif()

if(PELMO_SANITIZE)
  # Line tables are all a sanitizer's stack trace needs, and they cost a third of full debug info.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Test programs, fixture builders and test support are run, never shipped, and are most of what a
# build compiles: -Og compiles them in half the time (a quarter under the sanitizers) and line tables
# keep their failures' stack traces. Targets that time the game's own code keep the build's flags.
set(PELMO_TEST_CODE_OPTIONS -Og -g1)

# pelmo_include_root(OUT NAME folder...): a folder of the build tree that holds nothing but links to
# the given source folders (relative to the project), each under its own name. A library whose include
# root it is reaches those folders ("qmk/...", "Lib/...") and nothing else of the tree, so an include
# that runs the wrong way between layers does not compile.
function(pelmo_include_root out name)
  set(root "${PROJECT_BINARY_DIR}/include-roots/${name}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder IN LISTS ARGN)
    get_filename_component(leaf "${folder}" NAME)
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${leaf}" SYMBOLIC)
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# pelmo_glob_library(NAME DIRS dir... [ROOTS folder...] [EXCLUDE regex] [DEPS lib...])
# One static library from every .cpp/.c below the given folders, so that several people can add
# files to a layer without editing its build file. A layer with no sources yet is an interface library.
# ROOTS: the source folders its own include root shows (pelmo_include_root); INCLUDES: plain folders.
# Users of the library get its root and those of its DEPS, nothing more.
function(pelmo_glob_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS;INCLUDES;ROOTS" ${ARGN})
  if(ARG_ROOTS)
    pelmo_include_root(root ${name} ${ARG_ROOTS})
    list(APPEND ARG_INCLUDES "${root}")
  endif()
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.c")
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(pelmo_add_subfolders)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The three programs start one another from their own folder, so they are built into one folder
# (build/bin) and installed into one (libexec/pelmo21t, with a desktop entry and an icon).
include(GNUInstallDirs)
set(PELMO_PROGRAM_DIR "${PROJECT_BINARY_DIR}/bin")
set(PELMO_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/pelmo21t")

# pelmo_program(TARGET): a deliverable program, built into and installed with the others.
function(pelmo_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PELMO_PROGRAM_DIR}")
  install(TARGETS ${target} RUNTIME DESTINATION "${PELMO_INSTALL_PROGRAM_DIR}")
endfunction()
