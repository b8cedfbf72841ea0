# The Debian package: install rules below the prefix /usr and CPack's DEB
# generator (scripts/package.sh, or the package target).
#
#   /usr/lib/brevant/       brevant, brevant-cli, Ethernet_Update (and in lib/
#                           the modules and libsnap7, which the programs load
#                           from there when a feature first needs them)
#   /usr/bin/               brevant and brevant-cli, links to the above
#   /usr/share/brevant/LANGUAGE/   the shipped language files and flags
#   /usr/share/applications, metainfo, icons, man, bash-completion, doc
#
# The programs' folder is not writable for a user, and the package's shared
# folder lies beside it (see src/shell/DataFolder.h): an installed Brevant
# keeps its data in ~/.local/share/Brevant.

option(BREVANT_PACKAGE "Build the package's files (manuals, icons, completion)" ON)
if(NOT BREVANT_PACKAGE)
    return()
endif()

set(BREVANT_APP_ID example.vantrel.Brevant)
set(pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

foreach(tool help2man rsvg-convert gzip python3)
    string(MAKE_C_IDENTIFIER ${tool} var)
    find_program(BREVANT_${var} ${tool})
    if(NOT BREVANT_${var})
        message(FATAL_ERROR "${tool} is missing: it builds the package's files. Run "
                "scripts/install-deps.sh as root, or configure with -DBREVANT_PACKAGE=OFF.")
    endif()
endforeach()

# The icon in the sizes desktops look for, drawn from the one SVG.
set(BREVANT_ICON_SIZES 16 24 32 48 64 128 256)
set(pkg_files)
foreach(size ${BREVANT_ICON_SIZES})
    set(png ${pkg_out}/icons/${size}/${BREVANT_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/icons/${size}
        COMMAND ${BREVANT_rsvg_convert} -w ${size} -h ${size}
                ${pkg_src}/${BREVANT_APP_ID}.svg -o ${png}
        DEPENDS ${pkg_src}/${BREVANT_APP_ID}.svg VERBATIM)
    list(APPEND pkg_files ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# brevant-cli's completion and the COMMANDS section of its manual, both from
# the program's own help, so a new command appears in them by itself.
add_custom_command(OUTPUT ${pkg_out}/brevant-cli ${pkg_out}/brevant-cli.h2m
    COMMAND ${BREVANT_python3} ${pkg_src}/cli_reference.py --cli $<TARGET_FILE:brevant-cli>
            --completion ${pkg_out}/brevant-cli --man-include ${pkg_out}/brevant-cli.h2m
    DEPENDS brevant-cli ${pkg_src}/cli_reference.py VERBATIM)
list(APPEND pkg_files ${pkg_out}/brevant-cli)

# The manuals, compressed as Debian keeps them (-n: no name or time stamp,
# so the same sources give the same bytes).
add_custom_command(OUTPUT ${pkg_out}/brevant-cli.1.gz
    COMMAND ${BREVANT_help2man} --no-info --no-discard-stderr
            --name "command-line tool of the Brevant configurator"
            --include ${pkg_out}/brevant-cli.h2m --output ${pkg_out}/brevant-cli.1
            $<TARGET_FILE:brevant-cli>
    COMMAND ${BREVANT_gzip} -9nf ${pkg_out}/brevant-cli.1
    DEPENDS brevant-cli ${pkg_out}/brevant-cli.h2m VERBATIM)
add_custom_command(OUTPUT ${pkg_out}/Ethernet_Update.1.gz
    COMMAND ${BREVANT_help2man} --no-info --no-discard-stderr
            --version-string ${PROJECT_VERSION}
            --include ${pkg_src}/Ethernet_Update.h2m --output ${pkg_out}/Ethernet_Update.1
            $<TARGET_FILE:Ethernet_Update>
    COMMAND ${BREVANT_gzip} -9nf ${pkg_out}/Ethernet_Update.1
    DEPENDS Ethernet_Update ${pkg_src}/Ethernet_Update.h2m VERBATIM)
add_custom_command(OUTPUT ${pkg_out}/brevant.1.gz
    COMMAND ${BREVANT_gzip} -9nc ${pkg_src}/brevant.1 > ${pkg_out}/brevant.1.gz
    DEPENDS ${pkg_src}/brevant.1)
configure_file(${pkg_src}/changelog.in ${pkg_out}/changelog @ONLY)
add_custom_command(OUTPUT ${pkg_out}/changelog.gz
    COMMAND ${BREVANT_gzip} -9nc ${pkg_out}/changelog > ${pkg_out}/changelog.gz
    DEPENDS ${pkg_out}/changelog)
foreach(page brevant-cli.1.gz Ethernet_Update.1.gz brevant.1.gz)
    list(APPEND pkg_files ${pkg_out}/${page})
    install(FILES ${pkg_out}/${page} DESTINATION share/man/man1)
endforeach()
list(APPEND pkg_files ${pkg_out}/changelog.gz)
add_custom_target(brevant_package_files ALL DEPENDS ${pkg_files})

# The programs, and the links users start them by.
install(TARGETS brevant brevant-cli Ethernet_Update
    RUNTIME DESTINATION ${BREVANT_INSTALL_PROGRAMS})
file(RELATIVE_PATH programs_from_bin /bin /${BREVANT_INSTALL_PROGRAMS})
file(MAKE_DIRECTORY ${pkg_out}/bin)
foreach(program brevant brevant-cli)
    file(CREATE_LINK ${programs_from_bin}/${program} ${pkg_out}/bin/${program} SYMBOLIC)
    install(FILES ${pkg_out}/bin/${program} DESTINATION bin)
endforeach()
# The modules (src/CMakeLists.txt) and a private shared library of the build
# (snap7, the S7 library) go into lib/ below the programs, which load them
# from there on first use (src/base/OptionalModule.h). Not beside them: CPack
# would then give the package ldconfig calls (for every library one level
# below /usr/lib), which a private library does not need.
install(TARGETS ${BREVANT_MODULES} LIBRARY DESTINATION ${BREVANT_INSTALL_PROGRAMS}/lib)
foreach(library snap7)
    if(TARGET ${library})
        install(TARGETS ${library} LIBRARY DESTINATION ${BREVANT_INSTALL_PROGRAMS}/lib
            NAMELINK_SKIP)
        set(BREVANT_SHIPS_SNAP7 ON)
        # dpkg-shlibdeps finds it there as the package's own library, for
        # which no other package is needed.
        get_target_property(library_dir ${library} LIBRARY_OUTPUT_DIRECTORY)
        if(NOT library_dir)
            get_target_property(library_dir ${library} BINARY_DIR)
        endif()
        list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${library_dir})
    endif()
endforeach()

install(FILES ${BREVANT_LANGUAGE_FILES} DESTINATION ${BREVANT_INSTALL_SHARE}/LANGUAGE)
install(FILES ${pkg_src}/${BREVANT_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${pkg_src}/${BREVANT_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${pkg_src}/${BREVANT_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${pkg_out}/brevant-cli DESTINATION share/bash-completion/completions)
set(pkg_copyright ${pkg_out}/copyright)
file(READ ${pkg_src}/copyright copyright_text)
if(BREVANT_SHIPS_SNAP7)
    file(READ ${pkg_src}/copyright-snap7 snap7_text)
    string(APPEND copyright_text "\n${snap7_text}")
endif()
file(WRITE ${pkg_copyright} "${copyright_text}")
install(FILES ${pkg_copyright} ${pkg_out}/changelog.gz DESTINATION share/doc/brevant)
install(FILES ${pkg_src}/lintian-overrides DESTINATION share/lintian/overrides
    RENAME brevant)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vantrel)
set(CPACK_PACKAGE_CONTACT "Vantrel <support@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator of the RI40913 S7comm / SNMP converter")
# The synopsis is the summary above; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Brevant sets the network parameters of the RI40913 converter, a gateway\n"
    "between S7 PLCs and SNMP managers, edits its S7 variables and SNMP access\n"
    "list, writes the SNMP MIB module, compiles the configuration into the\n"
    "device images and sends them to the converter over TFTP.\n"
    ".\n"
    "The package holds the configurator (brevant), the command-line tool\n"
    "(brevant-cli) and the updater (Ethernet_Update).")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vantrel.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Tab completion of brevant-cli works where bash-completion loads it.
# Qt's own words (file dialogs, context menus) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
