# The asset build: each function makes one asset from its readable source into the bundle under res/.
# Sources are Python modules of asset families (assets/art/*.py, assets/sounds/*.py) run by Debian's python3,
# which sees Debian's Cairo, Pillow and NumPy even when another python3 comes first on PATH.
set(TEMBRIL_BUNDLE ${CMAKE_BINARY_DIR}/assets)
set(TEMBRIL_RES ${TEMBRIL_BUNDLE}/res)
set(TEMBRIL_PYTHON /usr/bin/python3)
find_program(TEMBRIL_OGGENC oggenc REQUIRED)
file(GLOB TEMBRIL_ASSETKIT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetkit/*.py)
add_custom_target(assets ALL)

# The family module and its neighbours (shared drawing or synthesis code) as dependencies.
function(_tembril_family_depends source out)
    get_filename_component(folder ${source} DIRECTORY)
    file(GLOB neighbours CONFIGURE_DEPENDS ${folder}/*.py)
    set(${out} ${neighbours} ${TEMBRIL_ASSETKIT} PARENT_SCOPE)
endfunction()

function(_tembril_asset_target output)
    string(MAKE_C_IDENTIFIER "asset_${output}" target)
    add_custom_target(${target} DEPENDS ${ARGN})
    add_dependencies(assets ${target})
endfunction()

# tembril_sheet(FAMILY art/x.py OUTPUT sheets/x): every picture of the family packed into sheets/x.png and .plist.
function(tembril_sheet)
    cmake_parse_arguments(ARG "" "FAMILY;OUTPUT" "" ${ARGN})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FAMILY})
    _tembril_family_depends(${source} depends)
    set(base ${TEMBRIL_RES}/${ARG_OUTPUT})
    add_custom_command(OUTPUT ${base}.png ${base}.plist
        COMMAND ${TEMBRIL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/sheet.py ${source} ${base}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/sheet.py ${depends}
        COMMENT "Packing ${ARG_OUTPUT}" VERBATIM)
    _tembril_asset_target(${ARG_OUTPUT} ${base}.png ${base}.plist)
endfunction()

# tembril_picture(FAMILY art/x.py NAME n OUTPUT n.png): one picture of the family in a file of its own.
function(tembril_picture)
    cmake_parse_arguments(ARG "" "FAMILY;NAME;OUTPUT" "" ${ARGN})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FAMILY})
    _tembril_family_depends(${source} depends)
    set(output ${TEMBRIL_RES}/${ARG_OUTPUT})
    add_custom_command(OUTPUT ${output}
        COMMAND ${TEMBRIL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/picture.py ${source} ${ARG_NAME} ${output}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/picture.py ${depends}
        COMMENT "Drawing ${ARG_OUTPUT}" VERBATIM)
    _tembril_asset_target(${ARG_OUTPUT} ${output})
endfunction()

# tembril_sound(FAMILY sounds/x.py NAME n OUTPUT sounds/n.ogg): one synthesised sound.
function(tembril_sound)
    cmake_parse_arguments(ARG "" "FAMILY;NAME;OUTPUT" "" ${ARGN})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FAMILY})
    _tembril_family_depends(${source} depends)
    set(output ${TEMBRIL_RES}/${ARG_OUTPUT})
    add_custom_command(OUTPUT ${output}
        COMMAND ${TEMBRIL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/sound.py ${source} ${ARG_NAME} ${output}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/sound.py ${depends}
        COMMENT "Synthesising ${ARG_OUTPUT}" VERBATIM)
    _tembril_asset_target(${ARG_OUTPUT} ${output})
endfunction()

# tembril_copy(SOURCE file OUTPUT path): a source that ships as it is (configuration, texts).
function(tembril_copy)
    cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "" ${ARGN})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SOURCE})
    set(output ${TEMBRIL_RES}/${ARG_OUTPUT})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
        DEPENDS ${source}
        COMMENT "Copying ${ARG_OUTPUT}" VERBATIM)
    _tembril_asset_target(${ARG_OUTPUT} ${output})
endfunction()

# tembril_computed(SCRIPT tools/x.py OUTPUT file): a table computed by a script of tools/, which writes OUTPUT.
function(tembril_computed)
    cmake_parse_arguments(ARG "" "SCRIPT;OUTPUT" "" ${ARGN})
    set(script ${CMAKE_SOURCE_DIR}/${ARG_SCRIPT})
    set(output ${TEMBRIL_RES}/${ARG_OUTPUT})
    add_custom_command(OUTPUT ${output}
        COMMAND ${TEMBRIL_PYTHON} ${script} ${output}
        DEPENDS ${script}
        COMMENT "Computing ${ARG_OUTPUT}" VERBATIM)
    _tembril_asset_target(${ARG_OUTPUT} ${output})
endfunction()
