# Checks that an installed tree holds exactly what a desktop needs to list, start and describe the
# game, and nothing else. With BUILD set, first installs that build into TREE; otherwise checks
# TREE as it is (the /usr of the unpacked package).
#   cmake [-DBUILD=build] -DTREE=dir -DAPP_ID=id -P install_check.cmake
if(DEFINED BUILD)
  file(REMOVE_RECURSE "${TREE}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${TREE}"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "install failed: ${result}")
  endif()
endif()

set(expected
  games/velmor
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/man/man6/velmor.6.gz
  share/man/pt/man6/velmor.6.gz
  share/doc/velmor/copyright
  share/doc/velmor/changelog.gz
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${TREE}" "${TREE}/*")
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
if(missing OR unexpected)
  list(JOIN missing "\n  " missing)
  list(JOIN unexpected "\n  " unexpected)
  message(FATAL_ERROR "missing:\n  ${missing}\nunexpected:\n  ${unexpected}")
endif()

list(FILTER expected INCLUDE REGEX "\\.gz$")
foreach(file IN LISTS expected)
  file(READ "${TREE}/${file}" magic LIMIT 2 HEX)
  if(NOT magic STREQUAL "1f8b")
    message(FATAL_ERROR "not compressed with gzip: ${file}")
  endif()
endforeach()
