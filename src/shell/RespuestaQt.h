#pragma once
// The program's responder: shows each box as a Qt message box.

#include "core/Mensajes.h"

class QInputDialog;
class QMessageBox;
class QWidget;

namespace velmor {

class RespuestaQt : public Responder {
public:
    int muestra(const Caja& caja) override;
    QString pide(const Entrada& entrada) override;
    // Builds the box without showing it.
    static QMessageBox* construyeCaja(const Caja& caja, QWidget* padre = nullptr);
    static QInputDialog* construyeEntrada(const Entrada& entrada, QWidget* padre = nullptr);
    // Answer code of the button pressed on a box built by construyeCaja.
    static int respuesta(const QMessageBox& box);
};

} // namespace velmor
