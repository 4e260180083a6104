# The program's icon is drawn once as SVG; the PNG sizes of the hicolor theme are rendered from it.
# They go into the desktop library as resources (the window icon) and are installed into the theme.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(MYRVEX_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/myrvex.svg)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
    set(png ${icon_dir}/${size}x${size}/myrvex.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}x${size}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${MYRVEX_ICON_SVG}
        DEPENDS ${MYRVEX_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${MYRVEX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
target_sources(myrvex_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MyrvexIcon.cpp ${CMAKE_CURRENT_LIST_DIR}/MyrvexIcon.h)
qt_add_resources(myrvex_gui myrvex_icons PREFIX /icons BASE ${icon_dir} FILES ${icon_pngs})
