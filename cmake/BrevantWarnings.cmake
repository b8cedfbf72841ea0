# brevant_warnings: the warning flags of every Brevant target, in one place.
# Every library, executable, test and benchmark links it (PRIVATE), and
# brevant_check_warnings() below refuses a configuration where one does not.
# With BREVANT_WERROR=ON (scripts/test.sh, the CI path, turns it on) every
# warning is an error; a local build keeps it off, so a newer compiler's new
# warning does not stop a user's build.
option(BREVANT_WERROR "Treat compiler warnings as errors" OFF)

add_library(brevant_warnings INTERFACE)
if(MSVC)
    target_compile_options(brevant_warnings INTERFACE /W4 $<$<BOOL:${BREVANT_WERROR}>:/WX>)
else()
    target_compile_options(brevant_warnings INTERFACE
        -Wall -Wextra -Wshadow -Wold-style-cast
        $<$<BOOL:${BREVANT_WERROR}>:-Werror>)
endif()

# Fails the configuration when a compiled target under dir (and its
# subfolders) does not link brevant_warnings. The resource object libraries
# that qt_add_resources makes for a static library hold only generated code
# and are left out.
function(brevant_check_warnings dir)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        if(type STREQUAL "OBJECT_LIBRARY" AND target MATCHES "_resources_[0-9]+$")
            continue()
        endif()
        get_target_property(links ${target} LINK_LIBRARIES)
        if(NOT "brevant_warnings" IN_LIST links)
            message(FATAL_ERROR "${target} (${dir}) does not link brevant_warnings")
        endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        brevant_check_warnings("${subdir}")
    endforeach()
endfunction()
