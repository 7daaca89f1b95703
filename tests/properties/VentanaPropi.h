#pragma once
// Helpers of the owner window tests: driving the window with keys and clicks, the
// property and owner rows they start from, and a search dialog stand-in.

#include "MuestraActiva.h"
#include "PuestoPropi.h"
#include "Teclea.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/frmPropi.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

namespace velmor::prueba {

// Enabled state of frameCodigo, sstDatos, New, Modify, Save, Delete, Undo, Search, Exit.
inline QString estado(const frmPropi& w)
{
    QString r;
    for (const QWidget* c : std::initializer_list<const QWidget*> { w.frameCodigo, w.sstDatos, w.cmdNew, w.cmdMod,
                                                                    w.cmdGraba, w.cmdAnula, w.cmdUndo, w.cmdBusca,
                                                                    w.cmdSalir })
        r += c->isEnabled() ? '1' : '0';
    return r;
}

inline QWidget* foco() { return QApplication::focusWidget(); }

inline void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

// Types the text key by key; letters beyond ASCII arrive as the keyboard gives them.
inline void teclea(QWidget* w, const QString& texto) { TecleaEn(w, texto); }

// Enters the box (its text is then wholly selected) and types over it.
inline void escribe(QLineEdit* c, const QString& texto)
{
    c->setFocus(Qt::OtherFocusReason);
    teclea(c, texto);
}

// Property 001 with its account and two column titles; the account of owner 005.
inline void preparaFinca()
{
    QVERIFY(AltaFinca("001"));
    QVERIFY(AltaCuentaPropi("4202001", "COMUNIDAD MAYOR 1"));
    QVERIFY(AltaCuentaPropi("4302001005", "PENDIENTE"));
    QVERIFY(AltaColumna("001", 1, "GENERAL"));
    QVERIFY(AltaColumna("001", 2, "ASCENSOR"));
}

// Types both codes and starts the edit with Enter.
inline void abreEdicion(frmPropi& w, const QString& fin, const QString& pro)
{
    escribe(w.txtCdFin, fin);
    enter(w.txtCdFin);
    QCOMPARE(foco(), w.txtCdPro);
    teclea(w.txtCdPro, pro);
    enter(w.txtCdPro);
}

// A stored owner of property 001 that passes every check.
inline void altaPropietario(const QString& pro)
{
    QVERIFY(AltaPropi("001", pro,
                      { "CdPaisPropi", "TxPropi", "DirPropi", "CdProviPropi", "ProviPropi", "CdMuniPropi", "MuniPropi",
                        "EnvRbPropi", "PagoLiqOrdi", "PagoLiqExtr", "PagoLiqDepo", "TxLocal01", "CdPaisCorre",
                        "CdPaisOtraD" },
                      { "ES", "GUARDADO", "CL UNO", "46", "VALENCIA", "46001", "VALÈNCIA", "C", "P", "P", "P", "BAJO",
                        "ES", "ES" }));
}

// The search dialog stand-in: runs the request as the dialog would and answers the
// Recno of the row the test picks (0 when none), keeping the keys listed.
struct BuscaPrueba {
    QList<PeticionBusca> peticiones;
    QStringList listados;
    std::function<bool(const QStringList&)> elige = [](const QStringList&) { return false; };
    qint64 operator()(const PeticionBusca& p)
    {
        peticiones << p;
        const Base& b = p.conexion;
        QString sql = "SELECT " + p.campos + " FROM " + b.tabla(p.tabla);
        if (!p.condicion.isEmpty())
            sql += " WHERE " + p.condicion;
        sql += " ORDER BY " + p.campoOrden;
        auto q = Consulta(b, sql, p.valores);
        if (!q) {
            listados << "ERROR " + Err().descripcion;
            return 0;
        }
        qint64 elegido = 0;
        QStringList claves;
        while (q->next()) {
            QStringList fila;
            for (int i = 1; i < q->record().count(); ++i)
                fila << q->value(i).toString();
            claves << fila.value(0);
            if (!elegido && elige(fila))
                elegido = q->value(0).toLongLong();
        }
        listados << claves.join(',');
        return elegido;
    }
};

} // namespace velmor::prueba
