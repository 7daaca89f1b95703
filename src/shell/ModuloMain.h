#pragma once
// The program's entry: the start-up sequence up to the main window, and the
// application object that ends the program when FinDelPrograma reaches an event
// handler.

#include "shell/AAA_PrincipalAdo.h"

#include <QApplication>
#include <memory>

namespace velmor
{

class AplicacionVelmor : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Ends every running event loop after FinDelPrograma was caught inside a handler.
void FinalizaPrograma();
// True once FinalizaPrograma has run.
bool ProgramaFinalizado();

// The start: application list, splash, data root, scratch drive, engine, the drives
// of the shared, accounting and property bases (each asked the first time), the
// checks and shared bases of FunInicial, then the main window loaded, shown and
// activated. Nothing when the start stops before the main window; FinDelPrograma
// when a step ends the program at once.
std::unique_ptr<AAA_PrincipalAdo> Main();

// The Windows fonts that the program names, mapped to their metric twins.
void SustituyeFuentes();

} // namespace velmor
