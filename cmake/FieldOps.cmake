# Shared build rules. Modules glob their own folder so that adding a file never
# needs a CMake edit; CONFIGURE_DEPENDS re-runs the glob on the next build.

function(fieldops_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # g++ 12 at -O3 reports std::string concatenation as overlapping memcpy (its bug 105329);
  # the warning is noise there, so it stays on for every other build type, compiler and version.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
  # The g++ builds hold the warnings; the clang fuzz build shows its own extra ones without
  # stopping, so a fuzz run never waits on a warning only clang reports.
  if(FIELDOPS_FUZZ)
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
endfunction()

# ThreadSanitizer cannot share a binary with AddressSanitizer, so the two are separate builds.
if(FIELDOPS_SANITIZE AND FIELDOPS_TSAN)
  message(FATAL_ERROR "FIELDOPS_SANITIZE and FIELDOPS_TSAN exclude each other: turn one off")
endif()

function(fieldops_sanitize target)
  if(FIELDOPS_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
  if(FIELDOPS_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# fieldops_glob(OUT DIRS PATTERN): every file matching PATTERN under each folder of DIRS.
function(fieldops_glob out dirs pattern)
  set(found)
  foreach(dir ${dirs})
    file(GLOB_RECURSE dir_files CONFIGURE_DEPENDS "${dir}/${pattern}")
    list(APPEND found ${dir_files})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# fieldops_module(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
# DIR may be a ;-list of folders (the game's own code is one library: its parts call each other).
function(fieldops_module name dirs)
  fieldops_glob(sources "${dirs}" "*.cpp")
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  fieldops_warnings(${name})
  fieldops_sanitize(${name})
endfunction()

# fieldops_tests(NAME DIR [DEPS ...]): one GoogleTest binary of every *_test.cpp under DIR.
function(fieldops_tests name dirs)
  fieldops_glob(sources "${dirs}" "*_test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  fieldops_warnings(${name})
  fieldops_sanitize(${name})
  # The binary's name is each test's label, so a build of some binaries can run just theirs.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS ${name})
endfunction()
