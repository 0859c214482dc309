# Precompiled Qt headers. Most of the time of a build goes into reading Qt's headers again for
# every file; here the common ones are compiled once for each kind of target (core libraries,
# window libraries, tests of the windows, tests below them) and reused by every target of that
# kind. A header set is only valid for code compiled with the same Qt macros, which is why the
# kinds are kept apart; a mismatch is an error (-Winvalid-pch under -Werror), never a silent
# slow build.
option(KELVOR_PRECOMPILED_HEADERS "Compile the common Qt headers once per kind of target" ON)

set(kelvor_core_headers
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QPointer> <QRegularExpression> <QString> <QStringList> <QThread> <QTimer> <QUrl> <QVariant>)
set(kelvor_widget_headers ${kelvor_core_headers}
    <QAction> <QApplication> <QComboBox> <QDialog> <QFrame> <QHeaderView> <QLabel> <QLineEdit>
    <QMenu> <QPlainTextEdit> <QPushButton> <QRadioButton> <QToolButton> <QTreeWidget> <QWidget>)
set(kelvor_test_headers ${kelvor_widget_headers} <QSignalSpy> <QTemporaryDir> <QTest>)
set(kelvor_book_test_headers ${kelvor_core_headers} <QSignalSpy> <QTemporaryDir> <QTest>)

# kelvor_add_precompiled_headers(<kind> <Qt libraries>...): the target kelvor_pch_<kind> that
# holds the compiled headers of that kind, built with the Qt libraries its users link.
function(kelvor_add_precompiled_headers kind)
    if(NOT KELVOR_PRECOMPILED_HEADERS)
        return()
    endif()
    add_library(kelvor_pch_${kind} STATIC ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
    target_link_libraries(kelvor_pch_${kind} PRIVATE ${ARGN})
    target_precompile_headers(kelvor_pch_${kind} PRIVATE ${kelvor_${kind}_headers})
endfunction()

# kelvor_use_precompiled_headers(<target> <kind>): the target's files start from the headers of
# that kind.
function(kelvor_use_precompiled_headers target kind)
    if(KELVOR_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM kelvor_pch_${kind})
    endif()
endfunction()
