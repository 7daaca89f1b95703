#pragma once
// The application object of the program and of the tests' windows: FinDelPrograma
// reaching an event handler ends the program; any other exception that escapes a
// handler is shown in the error box and the program goes on.

#include <QApplication>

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

// Shows an exception that escaped the handler of an event sent to receptor as the
// pending error (E_FAIL, the receiver's class as its source).
void MuestraExcepcionEscapada(const QObject* receptor, const QString& descripcion);

} // namespace velmor
