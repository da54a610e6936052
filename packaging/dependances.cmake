# Run by cpack once the package's files are staged: the libraries its programs and modules link, as
# dpkg-shlibdeps finds them, go before the Depends set in packaging/CMakeLists.txt.
# CPack's own CPACK_DEBIAN_PACKAGE_SHLIBDEPS finds the same, but then counts every shared object
# below /usr/lib as a library of the system and calls ldconfig in the maintainer scripts; the
# modules in /usr/lib/korvani are the program's own, loaded by their path, and need no ldconfig.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

file(GLOB_RECURSE fichiers LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(elf)
foreach(fichier IN LISTS fichiers)
    if(NOT IS_SYMLINK "${fichier}")
        file(READ "${fichier}" entete LIMIT 4 HEX)
        if(entete STREQUAL "7f454c46")
            list(APPEND elf "${fichier}")
        endif()
    endif()
endforeach()
if(NOT elf)
    message(FATAL_ERROR "Aucun programme dans ${CPACK_TEMPORARY_DIRECTORY}")
endif()

# dpkg-shlibdeps reads the control file of the folder it runs in: an empty one, outside the package.
set(travail "${CPACK_TOPLEVEL_DIRECTORY}/dependances")
file(REMOVE_RECURSE "${travail}")
file(WRITE "${travail}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${elf}
    WORKING_DIRECTORY "${travail}"
    OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs RESULT_VARIABLE code)
file(REMOVE_RECURSE "${travail}")
if(NOT code EQUAL 0 OR NOT sortie MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps : ${erreurs}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
