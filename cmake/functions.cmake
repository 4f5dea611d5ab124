# sniper_include_roots(TARGET SCOPE FOLDER ...): gives TARGET an include root of its own in the build
# tree that holds only links to the named source folders (paths relative to the source tree), so
# `#include "engine/physics/collider.h"` resolves only where engine/physics is one of them or
# comes with a linked target. An include across a layer that is not declared then fails to build.
function(sniper_include_roots target scope)
    set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
    foreach(folder ${ARGN})
        if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
            message(FATAL_ERROR "${target}: include folder ${folder} is not in the source tree")
        endif()
        set(source ${PROJECT_SOURCE_DIR}/${folder})
        # Never write through a link: an earlier configure may have left the folder, or one of its
        # parents, as a link into the source tree.
        set(path ${root}/${folder})
        while(NOT path STREQUAL root)
            if(IS_SYMLINK ${path})
                file(REMOVE ${path})
            endif()
            get_filename_component(path ${path} DIRECTORY)
        endwhile()
        file(GLOB owned_subfolders LIST_DIRECTORIES false ${source}/*/CMakeLists.txt)
        if(NOT owned_subfolders)
            get_filename_component(parent ${root}/${folder} DIRECTORY)
            file(MAKE_DIRECTORY ${parent})
            file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
            continue()
        endif()
        # A subfolder with a CMakeLists.txt of its own is another target's (render/gl): link the
        # folder entry by entry without it. The glob is checked at every build, so a new header
        # shows up without a manual configure.
        file(MAKE_DIRECTORY ${root}/${folder})
        file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
        foreach(entry ${entries})
            if(NOT EXISTS ${source}/${entry}/CMakeLists.txt)
                file(CREATE_LINK ${source}/${entry} ${root}/${folder}/${entry} SYMBOLIC)
            endif()
        endforeach()
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# sniper_library(NAME SOURCES ... DEPS ... [FOLDERS folder ...] [WHOLE_TREE]): one static library of
# the engine or the game. It sees its own folder (or FOLDERS) and what its DEPS bring; WHOLE_TREE,
# for test support only, shows it and its users the whole source tree.
function(sniper_library name)
    cmake_parse_arguments(ARG "WHOLE_TREE" "" "SOURCES;DEPS;FOLDERS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    if(ARG_WHOLE_TREE)
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    else()
        if(NOT ARG_FOLDERS)
            file(RELATIVE_PATH ARG_FOLDERS ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
        endif()
        sniper_include_roots(${name} PUBLIC ${ARG_FOLDERS})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# sniper_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, its tests registered with ctest.
# Tests see the whole tree: they reach into tests/support and the fixtures of other areas.
function(sniper_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "SNIPER_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()
