# wxWidgets' MSW port, static. build_once sources this in the unpacked source
# tree and runs build_wxwidgets there, which installs into $prefix. It links
# with the libpng in $png_prefix, whose cache folder is therefore part of this
# recipe's key.

build_wxwidgets() {
    cross_env
    # Only what tonvik and its tests use. Some controls need others that
    # configure does not switch on by itself: the file dialog the tree
    # control, the header control the list control, OLE the variant, and the
    # MSW port the registry key. Accessibility (what screen readers read,
    # through MSAA) needs OLE and makes wx link with oleacc; configure turns
    # it on for MSW even with --disable-all-features, but it is named here
    # as Tonvik depends on it. The printing architecture prints the map's
    # overview and previews it; the about dialog is wxAboutBox.
    features="--enable-intl --enable-xlocale --enable-longlong --enable-std_string --enable-log"
    features="$features --enable-file --enable-filesystem --enable-ffile --enable-textbuf --enable-textfile --enable-streams"
    features="$features --enable-datetime --enable-stopwatch --enable-timer --enable-dynlib"
    features="$features --enable-dynamicloader --enable-uiactionsim --enable-base64 --enable-cmdline"
    features="$features --enable-button --enable-choice --enable-listbox --enable-radiobox --enable-radiobtn"
    features="$features --enable-statbox --enable-stattext --enable-statline --enable-textctrl --enable-grid"
    features="$features --enable-combobox --enable-checkbox --enable-spinctrl --enable-spinbtn"
    features="$features --enable-scrollbar --enable-menus --enable-statusbar --enable-tooltips --enable-caret"
    features="$features --enable-msgdlg --enable-filedlg --enable-dirdlg --enable-textdlg --enable-choicedlg"
    features="$features --enable-image --enable-imaglist --enable-treectrl --enable-listctrl"
    features="$features --enable-headerctrl --enable-variant --enable-regkey --enable-ole --enable-dataobj"
    features="$features --enable-dnd --enable-clipboard --enable-validators --enable-accel --enable-popupwin"
    features="$features --enable-fontenum --enable-fontmap --enable-markup"
    features="$features --enable-config --enable-logwin --enable-logdialog --enable-mimetype"
    features="$features --enable-exceptions --enable-threads --enable-menubar --enable-loggui"
    features="$features --enable-uxtheme --enable-display --enable-ownerdrawn --enable-artstd --enable-xpm"
    features="$features --enable-ico_cur --enable-statbmp --enable-bmpbutton --enable-mousewheel"
    features="$features --enable-sysoptions --enable-wxdib --enable-autoidman --enable-stdpaths"
    features="$features --enable-accessibility --enable-printarch --enable-aboutdlg --enable-svg"
    ./configure --host=$host --build=x86_64-linux-gnu --prefix="$prefix" \
        --with-msw --disable-shared --enable-unicode --disable-all-features $features \
        --with-libpng=sys --with-zlib=sys --without-libjpeg --without-libtiff --without-expat \
        --without-regex --without-opengl --without-liblzma --without-libcurl --without-libnotify \
        CPPFLAGS="-I$png_prefix/include" LDFLAGS="-L$png_prefix/lib"
    make -j "$jobs"
    make install
}
