# Every library the engine and game use; all are Debian packages listed in packages.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Protobuf REQUIRED)
# Debian links /usr/lib/jvm/default-java only with default-jdk; otherwise take the JDK behind javac.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    find_program(TEMBRIL_JAVAC javac)
    if(TEMBRIL_JAVAC)
        file(REAL_PATH ${TEMBRIL_JAVAC} javac_path)
        cmake_path(GET javac_path PARENT_PATH javac_bin)
        cmake_path(GET javac_bin PARENT_PATH JAVA_HOME)
    endif()
endif()
# Only the JVM: the headless JDK has no AWT library.
find_package(JNI REQUIRED COMPONENTS JVM)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo pangoft2 cairo fontconfig)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

add_library(tembril_deps INTERFACE)
target_link_libraries(tembril_deps INTERFACE
    PkgConfig::SDL2 PkgConfig::GLES2 PkgConfig::PANGO PkgConfig::LIBZIP PkgConfig::PUGIXML
    ZLIB::ZLIB PNG::PNG SQLite::SQLite3 CURL::libcurl protobuf::libprotobuf-lite ${JNI_LIBRARIES} Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(tembril_deps INTERFACE ${JNI_INCLUDE_DIRS})
target_compile_definitions(tembril_deps INTERFACE GLM_FORCE_RADIANS)

# Adds every .cpp of the calling folder to the shared library.
function(tembril_sources)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    target_sources(tembril PRIVATE ${sources})
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt.
function(tembril_subfolders)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
