# libical writes the iCalendar copy of the agenda (and the tests read it back with it).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
target_link_libraries(korvani_agenda PUBLIC PkgConfig::LIBICAL)
