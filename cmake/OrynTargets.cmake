# Which library a source file belongs to is decided by where it lives:
#   src/Platform/**                          -> oryn_platform
#   src/Theme/**, src/Views/**, any */UI/**  -> oryn_ui      (QtWidgets)
#   everything else under src/               -> oryn_core    (no QtWidgets)
# Tests follow the same rule under tests/, so a new file needs no build edit.

function(oryn_layer_of path out)
  if(path MATCHES "(^|/)Platform/")
    set(${out} platform PARENT_SCOPE)
  elseif(path MATCHES "(^|/)(Theme|Views|UI)/")
    set(${out} ui PARENT_SCOPE)
  else()
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()

# Collects the .cpp files below `root`, split by layer into
# <prefix>_platform, <prefix>_core and <prefix>_ui in the caller's scope.
function(oryn_collect_sources root prefix)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${root}" "${root}/*.cpp")
  set(platform "")
  set(core "")
  set(ui "")
  foreach(f IN LISTS files)
    oryn_layer_of("${f}" layer)
    list(APPEND ${layer} "${root}/${f}")
  endforeach()
  set(${prefix}_platform "${platform}" PARENT_SCOPE)
  set(${prefix}_core "${core}" PARENT_SCOPE)
  set(${prefix}_ui "${ui}" PARENT_SCOPE)
endfunction()

# Headers are globbed too so that AUTOMOC sees every Q_OBJECT class.
function(oryn_collect_headers root prefix)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${root}" "${root}/*.h")
  set(platform "")
  set(core "")
  set(ui "")
  foreach(f IN LISTS files)
    oryn_layer_of("${f}" layer)
    list(APPEND ${layer} "${root}/${f}")
  endforeach()
  set(${prefix}_platform "${platform}" PARENT_SCOPE)
  set(${prefix}_core "${core}" PARENT_SCOPE)
  set(${prefix}_ui "${ui}" PARENT_SCOPE)
endfunction()

# Qt's code generator keeps a dependency file of the headers it scanned last time,
# so a Q_OBJECT file added to an existing build folder would be missed. When the set
# of source files changes, drop the generator's stamps so it scans everything again.
function(oryn_refresh_autogen_when_files_change)
  file(GLOB_RECURSE all_files CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/src/*.cpp"
       "${CMAKE_SOURCE_DIR}/tests/*.h" "${CMAKE_SOURCE_DIR}/tests/*.cpp")
  string(SHA1 list_hash "${all_files}")
  if(NOT list_hash STREQUAL "${ORYN_SOURCE_LIST_HASH}")
    file(GLOB stale_stamps "${CMAKE_BINARY_DIR}/*/*_autogen/timestamp"
                           "${CMAKE_BINARY_DIR}/*/*_autogen/deps")
    if(stale_stamps)
      file(REMOVE ${stale_stamps})
    endif()
    set(ORYN_SOURCE_LIST_HASH "${list_hash}" CACHE INTERNAL "Hash of the source file list")
  endif()
endfunction()
