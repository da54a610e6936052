# korvani_config: the one build configuration every target of the project links (libraries, programs,
# modules, tests, benchmarks, fuzz targets): the warnings, the sanitizers, the Windows definitions and
# the version.
option(KORVANI_WERROR "Turn every warning into an error" OFF)
option(KORVANI_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(KORVANI_FUZZ "Build the libFuzzer targets (clang only)" OFF)

add_library(korvani_config INTERFACE)
if(MSVC)
    target_compile_options(korvani_config INTERFACE /W4 /utf-8 $<$<BOOL:${KORVANI_WERROR}>:/WX>)
else()
    target_compile_options(korvani_config INTERFACE -Wall -Wextra -Wshadow $<$<BOOL:${KORVANI_WERROR}>:-Werror>)
endif()
if(KORVANI_SANITIZE)
    target_compile_options(korvani_config INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(korvani_config INTERFACE -fsanitize=address,undefined)
endif()
if(KORVANI_FUZZ)
    target_compile_options(korvani_config INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(korvani_config INTERFACE -fsanitize=address,undefined)
endif()
# The wide Windows API by default, no min/max macros over std::min/std::max, the lean <windows.h>.
if(WIN32)
    target_compile_definitions(korvani_config INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()
target_compile_definitions(korvani_config INTERFACE
    KORVANI_VERSION_MAJEURE=${PROJECT_VERSION_MAJOR}
    KORVANI_VERSION_MINEURE=${PROJECT_VERSION_MINOR}
    KORVANI_VERSION_REVISION=${PROJECT_VERSION_PATCH}
    QT_NO_KEYWORDS_FOR_SIGNALS_ONLY)
