# The jigsaw levels: the level list, each level's picture with its wall-frame pictures (drawn by script), the
# frames' mask, border and placeholder, the windmill's scene animation, the after-game overlay's scenes, and the
# encrypted online level that the tests serve from the bundle's jigsaw_online/ folder.
set(TEMBRIL_JIGSAW_TOOLS ${CMAKE_SOURCE_DIR}/tools/jigsaw)
set(TEMBRIL_ILLUSTRATIONS ${TEMBRIL_JIGSAW_TOOLS}/illustrations.py ${TEMBRIL_JIGSAW_TOOLS}/scenes.py
    ${TEMBRIL_JIGSAW_TOOLS}/painting.py)

tembril_copy(SOURCE jigsaw/list.json OUTPUT list.json)
tembril_copy(SOURCE jigsaw/windmill_pieces48.json OUTPUT windmill_pieces48.json)

function(tembril_jigsaw_picture name folder)
    set(outputs ${folder}/${name}_pieces48_bk.webp ${folder}/${name}_lock.webp ${folder}/${name}_unlock.webp)
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${TEMBRIL_PYTHON} ${TEMBRIL_JIGSAW_TOOLS}/illustrations.py picture ${name} ${folder}
        DEPENDS ${TEMBRIL_ILLUSTRATIONS}
        COMMENT "Drawing the jigsaw picture ${name}" VERBATIM)
    _tembril_asset_target(jigsaw_picture_${name} ${outputs})
endfunction()

foreach(level harbour garden market windmill lake reef city orchard)
    tembril_jigsaw_picture(${level} ${TEMBRIL_RES})
endforeach()

set(common ${TEMBRIL_RES}/zhezhao.png ${TEMBRIL_RES}/jigsaw_frame.png ${TEMBRIL_RES}/lock_preDownload.jpg)
add_custom_command(OUTPUT ${common}
    COMMAND ${TEMBRIL_PYTHON} ${TEMBRIL_JIGSAW_TOOLS}/illustrations.py common ${TEMBRIL_RES}
    DEPENDS ${TEMBRIL_ILLUSTRATIONS}
    COMMENT "Drawing the jigsaw frames' mask, border and placeholder" VERBATIM)
_tembril_asset_target(jigsaw_frame_common ${common})

# The windmill's sails turn over its finished picture: the drawing script writes the description and its
# pictures, the skeleton packer the skeleton.
set(sails_source ${CMAKE_BINARY_DIR}/jigsaw_skeletons/windmill)
set(sails ${TEMBRIL_RES}/windmill_pieces48_sails)
add_custom_command(OUTPUT ${sails}.json ${sails}.skel ${sails}.atlas
    COMMAND ${TEMBRIL_PYTHON} ${TEMBRIL_JIGSAW_TOOLS}/illustrations.py skeleton windmill ${sails_source}
    COMMAND ${TEMBRIL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/skeleton/skeleton_pack.py
            ${sails_source}/windmill_pieces48_sails.yaml ${TEMBRIL_RES}
    DEPENDS ${TEMBRIL_ILLUSTRATIONS} ${CMAKE_SOURCE_DIR}/tools/skeleton/skeleton_pack.py
    COMMENT "Packing the windmill's scene animation" VERBATIM)
_tembril_asset_target(jigsaw_windmill_sails ${sails}.json ${sails}.skel ${sails}.atlas)

# The after-game overlay.
tembril_skeleton(SOURCE skeletons/over_record.yaml OUTPUT skeletons)
tembril_scene(SOURCE scenes/overlay/overLayer_move.yaml OUTPUT overLayer_move.kelream)
tembril_scene(SOURCE scenes/overlay/overLayer3_fragment.yaml OUTPUT overLayer3_fragment.kelream
              DEPENDS pGame.plist wx_cells.plist)
tembril_scene(SOURCE scenes/overlay/overLayer_touch_new.yaml OUTPUT overLayer_touch_new.kelream
              DEPENDS pGame.plist overLayer_move.kelream skeletons/over_record.skel)

# The online test level: its files are packed under its folder name with the test password (a fixture, not
# the product's setting, which stays empty).
set(online ${TEMBRIL_BUNDLE}/jigsaw_online)
set(online_password Tb7Qm2Xr9Lp4Vn8Kd3Hs6W)
tembril_jigsaw_picture(oasis ${online}/files)
file(WRITE ${online}/password.txt ${online_password})
add_custom_command(OUTPUT ${online}/oasis_pieces48.zip
    COMMAND ${TEMBRIL_PYTHON} ${TEMBRIL_JIGSAW_TOOLS}/package.py ${online}/oasis_pieces48.zip oasis_pieces48
            ${online_password} ${online}/files/oasis_pieces48_bk.webp ${online}/files/oasis_lock.webp
            ${online}/files/oasis_unlock.webp
    DEPENDS ${TEMBRIL_JIGSAW_TOOLS}/package.py ${online}/files/oasis_pieces48_bk.webp ${online}/files/oasis_lock.webp
            ${online}/files/oasis_unlock.webp
    COMMENT "Packing the online jigsaw test level" VERBATIM)
_tembril_asset_target(jigsaw_online_oasis ${online}/oasis_pieces48.zip)

# Stand-ins for the routes' scenes, which the routing tests put in front of the search paths.
foreach(scene gem_jigsawMapLayer jg_gameLayer jg_gameLayerAutoPlay gameLayerChallenge gameLayer)
    tembril_scene(SOURCE ../tests/jigsaw/scenes/fixtures/${scene}.yaml OUTPUT ../fixtures/routing/${scene}.kelream)
endforeach()
# A wall design of the wall-building styles for the sub-wall tests: a frame slot "lnFrame1" and the sub-wall slot
# "lnWall1" on a section as wide as the screen.
tembril_scene(SOURCE ../tests/jigsaw/scenes/fixtures/jigsawMapWall_dynamic2_1.yaml
              OUTPUT ../fixtures/wall/jigsawMapWall_dynamic2_1.kelream DEPENDS pJigsawWall.plist)
