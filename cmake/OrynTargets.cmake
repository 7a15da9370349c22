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
