# snap7, the S7 communication library of the PLC check (LGPL-3), built from
# its sources as a shared library, so that it can be replaced or relinked on
# its own. The sources are not in the repository: scripts/fetch-snap7.sh
# (run by scripts/install-deps.sh) fetches them, pinned by version and
# SHA-256, into .deps/snap7; a configure that finds them missing runs it once
# and stops with its message when it fails.
set(BREVANT_SNAP7_DIR "${PROJECT_SOURCE_DIR}/.deps/snap7" CACHE PATH
    "Folder of snap7's sources (scripts/fetch-snap7.sh fills it)")
if(NOT EXISTS "${BREVANT_SNAP7_DIR}/.complete" OR NOT EXISTS "${BREVANT_SNAP7_DIR}/include/snap7.h")
    message(STATUS "Fetching snap7's sources into ${BREVANT_SNAP7_DIR}")
    execute_process(COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/fetch-snap7.sh"
                            "${BREVANT_SNAP7_DIR}"
                    RESULT_VARIABLE fetch_result ERROR_VARIABLE fetch_error)
    if(NOT fetch_result EQUAL 0 OR NOT EXISTS "${BREVANT_SNAP7_DIR}/include/snap7.h")
        message(FATAL_ERROR "snap7's sources are missing and could not be fetched:\n"
                "${fetch_error}Run sh scripts/install-deps.sh (it needs npm and the npm "
                "registry) or set BREVANT_SNAP7_DIR to a folder fetch-snap7.sh filled.")
    endif()
endif()

set(snap7_src "${BREVANT_SNAP7_DIR}/src")
add_library(snap7 SHARED
    ${snap7_src}/core/s7_client.cpp
    ${snap7_src}/core/s7_isotcp.cpp
    ${snap7_src}/core/s7_micro_client.cpp
    ${snap7_src}/core/s7_partner.cpp
    ${snap7_src}/core/s7_peer.cpp
    ${snap7_src}/core/s7_server.cpp
    ${snap7_src}/core/s7_text.cpp
    ${snap7_src}/sys/snap_msgsock.cpp
    ${snap7_src}/sys/snap_sysutils.cpp
    ${snap7_src}/sys/snap_tcpsrvr.cpp
    ${snap7_src}/sys/snap_threads.cpp
    ${snap7_src}/lib/snap7_libmain.cpp
)
# Its public interface is the C API of include/snap7.h (the header snap7
# ships for its users); its own sources find each other privately.
target_include_directories(snap7 SYSTEM PUBLIC ${BREVANT_SNAP7_DIR}/include)
target_include_directories(snap7 PRIVATE ${snap7_src}/lib ${snap7_src}/core ${snap7_src}/sys)
find_package(Threads REQUIRED)
target_link_libraries(snap7 PRIVATE Threads::Threads brevant_warnings)
# Its own code, compiled as its authors wrote it: our warning flags are for
# our code, so they are switched off here.
target_compile_options(snap7 PRIVATE $<IF:$<CXX_COMPILER_ID:MSVC>,/w,-w>)
if(WIN32)
    target_link_libraries(snap7 PRIVATE ws2_32 winmm)
endif()
set_target_properties(snap7 PROPERTIES
    AUTOMOC OFF
    CXX_STANDARD 11
    VERSION 1.4.2 SOVERSION 1
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/lib)
