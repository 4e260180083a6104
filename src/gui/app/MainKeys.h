#pragma once

struct CMainControls;
class QWidget;

/**
 * The main window's keys and tooltips: F5 Run (or Resume), F6 Stop, F10 Step and Ctrl+S Save
 * Graph, each acting only when its button or menu command is enabled, shown in the menu and the
 * tooltips; every slider says what it changes (the parameter tables' help texts), every button and
 * list what it does.
 */
namespace MainKeys {

void Install(QWidget* window, const CMainControls& c);

} // namespace MainKeys
