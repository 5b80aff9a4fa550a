# The Debian package: "cpack -G DEB" in the build directory turns the install rules into
# brikavela_VERSION_ARCH.deb, its dependencies computed from the program by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME brikavela)
set(CPACK_PACKAGE_VENDOR "Mirdan from Kestrova")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle with a classic and a colour well")
set(CPACK_GENERATOR DEB)
# Staged as "cmake --install" with the prefix /usr and a DESTDIR stages it, so the menu entry and
# the launcher, written at install time, name the paths of the user's machine.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What SDL opens at run time, which dpkg-shlibdeps cannot see in the program: libGL.so.1 for
# OpenGL through GLX on X11 (libgl1 brings the GLX vendor library and Mesa's drivers with it), and
# libEGL.so.1 for OpenGL on Wayland (libegl1 brings Mesa's EGL). CPack adds the computed
# dependencies to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brikavela developers <brikavela@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/brikavela/brikavela)
# Below the summary line; Debian's control file is UTF-8, and one description carries both
# languages.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Brikavela is a single-player falling-block puzzle with two game types. The
classic game, on an 8 x 16 well of white pieces, clears full rows. The colour
game, on a 10 x 20 well of pieces whose cells are white, green, blue or red,
also clears horizontal runs of three and vertical runs of four cells of one
colour. After every clear, what is left of each piece falls on its own until
it rests, which can set off further clears. The game speaks Russian and
English, following the desktop's language; the twenty best results of each
game type are kept.

Брикавела — головоломка с падающими фигурами для одного игрока, в двух
вариантах. Классическая игра в колодце 8 x 16 из белых фигур убирает
заполненные ряды. Цветная игра в колодце 10 x 20, где клетки фигур белые,
зелёные, синие или красные, убирает ещё и горизонтальные линии из трёх и
вертикальные из четырёх клеток одного цвета. После каждой очистки остатки
каждой фигуры падают сами по себе, пока не лягут, и могут вызвать новые
очистки. Игра говорит по-русски и по-английски, на языке рабочего стола.
Хранятся двадцать лучших результатов каждого варианта игры.")

include(CPack)
