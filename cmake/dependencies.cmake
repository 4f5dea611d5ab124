# Every dependency is a Debian package; nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Bullet REQUIRED)   # module mode: BULLET_INCLUDE_DIRS, BULLET_LIBRARIES
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(Threads REQUIRED)

if(SNIPER_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(SNIPER_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()

add_library(sniper_bullet INTERFACE)
target_include_directories(sniper_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(sniper_bullet INTERFACE ${BULLET_LIBRARIES})
