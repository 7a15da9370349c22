# Which library a source file belongs to is decided by where it lives:
#   src/Platform/**                          -> oryn_platform
#   src/Theme/**, src/Views/**, any */UI/**  -> oryn_ui      (QtWidgets)
#   everything else under src/               -> oryn_core    (no QtWidgets)
#   *.descriptor.cpp, wherever it lives      -> oryn_core    (a panel's declaration is widget-free)
#   *.commands.cpp, wherever it lives        -> oryn_core    (so are a feature's command declarations)
#   *.effectrows.cpp, wherever it lives      -> oryn_core    (and a panel's effect writer rows and writes)
# Tests follow the same rule under tests/, so a new file needs no build edit.

function(oryn_layer_of path out)
  if(path MATCHES "\\.(descriptor|commands|effectrows)\\.cpp$")
    set(${out} core PARENT_SCOPE)
  elseif(path MATCHES "(^|/)Platform/")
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

# Every target of the build runs moc through cmake/moc-own-headers.sh.in, which
# leaves out the system's include folders (see there). Called once, after the
# targets are made.
function(oryn_moc_reads_own_headers)
  get_target_property(ORYN_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  set(wrapper "${CMAKE_BINARY_DIR}/moc-own-headers.sh")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/moc-own-headers.sh.in" "${wrapper}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE "${wrapper}")
      endif()
    endforeach()
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
endfunction()

# A target's moc code is compiled in several files instead of the one Qt's code
# generator lists it in: the core library's single list needed over 2 GB of
# compiler memory. The generator's own list stays in the build but is not compiled;
# scripts/split-mocs.py writes the parts beside it whenever it changes.
function(oryn_split_moc_compilation target parts)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(autogen_dir "${binary_dir}/${target}_autogen")
  set(listing "${autogen_dir}/mocs_compilation.cpp")
  set(outputs "")
  math(EXPR last "${parts} - 1")
  foreach(part RANGE ${last})
    list(APPEND outputs "${autogen_dir}/mocs_part${part}.cpp")
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/scripts/split-mocs.py" "${listing}" "${autogen_dir}/mocs_part" ${parts}
    DEPENDS "${listing}" "${PROJECT_SOURCE_DIR}/scripts/split-mocs.py"
    COMMENT "Splitting the moc code of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  set_source_files_properties(${outputs} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON GENERATED ON SKIP_AUTOGEN ON)
  set_source_files_properties("${listing}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# Panels declare themselves beside their code: `<Name>.descriptor.cpp` opens its
# function with ORYN_PANEL_DESCRIPTOR(<Name>), `<Name>.factory.cpp` with
# ORYN_PANEL_FACTORY(<Name>); commands in `<Name>.commands.cpp` with
# ORYN_COMMANDS(<Name>); effect writer rows in `<Name>.effectrows.cpp` with
# ORYN_EFFECT_WRITER_ROWS(<Name>). This writes the one function that calls all of them
# (`function` in namespace oryn, taking a `registry`, a PanelRegistry unless the
# optional header and type name another), so no hand-kept list names them. The
# file is rewritten only when the set of files changes.
function(oryn_write_panel_calls root suffix prefix function output)
  set(header "Actions/Registry/PanelRegistry.h")
  set(type "PanelRegistry")
  if(ARGC GREATER 6)
    set(header "${ARGV5}")
    set(type "${ARGV6}")
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${root}" "${root}/*${suffix}")
  list(SORT files)
  set(declarations "")
  set(calls "")
  foreach(f IN LISTS files)
    get_filename_component(name "${f}" NAME)
    string(REPLACE "${suffix}" "" name "${name}")
    string(APPEND declarations "void ${prefix}${name}(::oryn::${type}& registry); // ${f}\n")
    string(APPEND calls "    ${prefix}${name}(registry);\n")
  endforeach()
  file(CONFIGURE OUTPUT "${output}" CONTENT
"// Generated by the build from the `*${suffix}` files of src/; do not edit.
#include \"${header}\"

${declarations}
namespace oryn {

void ${function}(${type}& registry)
{
    (void)registry;
${calls}}

} // namespace oryn
" @ONLY)
endfunction()

# Symbols are declared beside the code that draws them: `<Name>.symbols.cpp` opens
# its function with ORYN_SYMBOLS(<Name>) (see Core/Style/SymbolTable.h). This writes
# the program's `declareFolderSymbols`, calling every such file below the given
# folders: each program that draws symbols compiles its own, so a folder that only a
# test program has (its sample panel) is drawn there too, and no hand-kept list
# names either. Rewritten only when the set of files changes.
function(oryn_write_symbol_calls output)
  set(files "")
  foreach(root IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${root}/*.symbols.cpp")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(declarations "")
  set(calls "")
  foreach(f IN LISTS files)
    get_filename_component(name "${f}" NAME)
    string(REPLACE ".symbols.cpp" "" name "${name}")
    string(APPEND declarations "void orynDeclareSymbols_${name}(::oryn::SymbolTable& table); // ${f}\n")
    string(APPEND calls "    orynDeclareSymbols_${name}(table);\n")
  endforeach()
  file(CONFIGURE OUTPUT "${output}" CONTENT
"// Generated by the build from the `*.symbols.cpp` files of the program; do not edit.
#include \"Core/Style/SymbolTable.h\"

${declarations}
namespace oryn {

void declareFolderSymbols(SymbolTable& table)
{
    (void)table;
${calls}}

const SymbolTable& SymbolTable::shared()
{
    static const SymbolTable table = collected(&declareFolderSymbols);
    return table;
}

} // namespace oryn
" @ONLY)
endfunction()

# `oryn_link_after(target program...)`: the target is linked after the programs it
# starts at run time, so building it builds them too; its own files still compile
# while they are being built, which `add_dependencies` would not allow.
function(oryn_link_after target)
  foreach(program IN LISTS ARGN)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:${program}>")
  endforeach()
endfunction()

# Unity builds: `oryn_add_unity_sources(target root files...)` adds the files to the
# target in batches of about ORYN_UNITY_BATCH files, written by
# scripts/unity-batches.py (which says how files are batched, and which are
# compiled alone). Files with compile properties of their own
# (SKIP_UNITY_BUILD_INCLUSION) and files outside `root` are compiled alone here.
set(ORYN_UNITY_BATCH 16 CACHE STRING "Source files per unity batch (1: every file alone)")
# The test programs' files are small and compile at -Og, so the headers they share
# are most of their cost: 32-file batches take about a sixth less CPU than 16.
set(ORYN_TEST_UNITY_BATCH 32 CACHE STRING "Source files per unity batch of the test programs")
# A batch also ends before it holds more source lines than this: a compile's memory
# grows with the code it reads (batches of 6,000 to 8,000 test lines took 1.5 to
# 2.1 GB; of 4,500 library lines, 1.5 GB), and no compile may need more than
# ORYN_COMPILE_PEAK_LIMIT_MB.
set(ORYN_UNITY_LINES 3000 CACHE STRING "Most source lines in a library's unity batch (0: no limit)")
set(ORYN_TEST_UNITY_LINES 3500 CACHE STRING "Most source lines in a test program's unity batch (0: no limit)")

function(oryn_add_unity_sources target root)
  foreach(f IN LISTS ARGN)
    # A file built at its own optimisation level must not use the precompiled
    # header, which is made at the target's level: GCC rejects or, worse, crashes on
    # the mix (an internal error at -O3 over an -O1 header).
    get_source_file_property(options "${f}" COMPILE_OPTIONS)
    get_source_file_property(no_pch "${f}" SKIP_PRECOMPILE_HEADERS)
    if(options MATCHES "(^|[;:>])-O[0-9sgz]" AND NOT no_pch)
      message(FATAL_ERROR "${f} is built at its own optimisation level: give it SKIP_PRECOMPILE_HEADERS ON")
    endif()
  endforeach()
  if(ORYN_UNITY_BATCH LESS 2)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  set(singles "")
  set(members "")
  foreach(f IN LISTS ARGN)
    get_source_file_property(skip "${f}" SKIP_UNITY_BUILD_INCLUSION)
    string(FIND "${f}" "${root}/" at)
    if(skip OR NOT at EQUAL 0 OR NOT f MATCHES "\\.cpp$")
      list(APPEND singles "${f}")
    else()
      list(APPEND members "${f}")
    endif()
  endforeach()
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity.txt")
  string(REPLACE ";" "\n" member_lines "${members}")
  file(WRITE "${list_file}" "${member_lines}\n")
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/unity-batches.py"
      --out "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity" --root "${root}"
      --project "${PROJECT_SOURCE_DIR}" --batch "${ORYN_UNITY_BATCH}" --lines "${ORYN_UNITY_LINES}" --list "${list_file}"
    OUTPUT_VARIABLE compiled OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "writing the unity batches of ${target} failed")
  endif()
  string(REPLACE "\n" ";" compiled "${compiled}")
  # The batches also depend on the members' contents (their own moc, their helpers'
  # names): a change there that the layout must follow is found by the
  # source_unity_alone test, or by the compiler, and taken up at the next configure.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/cmake/unity-alone.txt" "${PROJECT_SOURCE_DIR}/cmake/unity-apart.txt"
    "${PROJECT_SOURCE_DIR}/scripts/unity-batches.py" "${PROJECT_SOURCE_DIR}/scripts/unity_rules.py")
  target_sources(${target} PRIVATE ${compiled} ${singles})
endfunction()

# In a unity batch every member reads to GCC as a header, so its file-local types
# held by a class of that file would be reported as leaking from a header.
if(ORYN_UNITY_BATCH GREATER 1)
  target_compile_options(oryn_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()
