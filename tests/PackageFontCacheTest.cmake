# The package step's font lookup writes fontconfig's cache into the folder it is given, never into
# the home of the user who builds: a user's fontconfig does so wherever the system's caches are
# stale. The configuration here has only the user's cache folder, so that fontconfig writes its
# caches as it would for such a user, root included.
#   cmake -DSOURCE_DIR=... -DWORK=FOLDER -P tests/PackageFontCacheTest.cmake
cmake_policy(VERSION 3.22)
include(${SOURCE_DIR}/cmake/package/RunTimeDepends.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
file(WRITE ${WORK}/fonts.conf [[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
]])
set(ENV{FONTCONFIG_FILE} ${WORK}/fonts.conf)
set(ENV{HOME} ${WORK}/home)
unset(ENV{XDG_CACHE_HOME})

brindle_relation_for_typeface(relation "DejaVu Sans" ${WORK}/cache)

file(GLOB_RECURSE in_home LIST_DIRECTORIES true ${WORK}/home/*)
file(GLOB_RECURSE in_cache ${WORK}/cache/*)
if(NOT relation STREQUAL "fonts-dejavu-core")
    message(FATAL_ERROR "DejaVu Sans was found in \"${relation}\", not in fonts-dejavu-core")
elseif(in_home)
    message(FATAL_ERROR "The font lookup wrote into the home: ${in_home}")
elseif(NOT in_cache)
    message(FATAL_ERROR "fontconfig wrote no cache at all, so the check shows nothing")
endif()
file(REMOVE_RECURSE ${WORK})
