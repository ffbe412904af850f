# Build helpers shared by every module of the project.

if(CORVANTIS_SANITIZE)
    string(REPLACE ";" "," _sanitizers "${CORVANTIS_SANITIZE}")
    add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_sanitizers})
endif()
# Coverage for libFuzzer on every module; the fuzz executables add the driver.
if(CORVANTIS_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings are errors on the project's own code only.
function(corvantis_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    # clang (the fuzz build) asks for `override` on a template member that
    # overrides in some instantiations only, where the keyword would not compile.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${target} PRIVATE -Wno-inconsistent-missing-override)
    endif()
    # GCC 12 at -O3 reports std::string's own inlined copies as overlapping
    # (-Wrestrict) or its short-string buffer as uninitialised; the -O2 test
    # builds keep both checks.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict -Wno-maybe-uninitialized>)
    endif()
endfunction()

# corvantis_library(<name> DIRS <dir>... [DEPS <target>...] [INCLUDE <dir>...])
# A static library of every .cpp in the given folders (relative to the calling
# CMakeLists). INCLUDE folders are public include roots (the platform headers).
function(corvantis_library name)
    cmake_parse_arguments(A "" "" "DIRS;DEPS;INCLUDE" ${ARGN})
    set(srcs)
    foreach(dir IN LISTS A_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND srcs ${found})
    endforeach()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    foreach(dir IN LISTS A_INCLUDE)
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endforeach()
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    corvantis_warnings(${name})
endfunction()
