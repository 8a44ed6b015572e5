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

if(PELMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# pelmo_glob_library(NAME DIRS dir... [EXCLUDE regex] [DEPS lib...])
# One static library from every .cpp/.c below the given folders, so that several people can add
# files to a layer without editing its build file. A layer with no sources yet is an interface library.
function(pelmo_glob_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS;INCLUDES" ${ARGN})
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
