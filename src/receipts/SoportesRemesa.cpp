#include "receipts/SoportesRemesa.h"

#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Permisos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <atomic>

namespace velmor
{

namespace
{

const QString kTabla = QStringLiteral("SoportesRemesa");
// Marks the temporary files; the session's token follows it.
const QString kMarca = QStringLiteral(".velmor-");

std::atomic<FnTrasContabilizarRemesa> g_tras { nullptr };

bool creaTabla(const Base& b)
{
    return CreaTablaSiFalta(b, kTabla,
        { { QStringLiteral("Temporal"), QStringLiteral("memo"), 0, {} },
            { QStringLiteral("Final"), QStringLiteral("memo"), 0, {} },
            { QStringLiteral("Testigo"), QStringLiteral("text"), 64, {} } },
        {});
}

bool quitaFila(const Base& b, const QString& temporal)
{
    Transaccion t(b.sesion());
    return t.activa()
        && Ejecuta(b, QStringLiteral("DELETE FROM ") + b.tabla(kTabla) + QStringLiteral(" WHERE Temporal = ?"),
            { temporal })
        && t.confirma();
}

// Puts a written file in place of the one of its final name.
bool ponEnSitio(const QString& temporal, const QString& final)
{
    if (QFile::exists(final) && !QFile::remove(final))
        return false;
    return QFile::rename(temporal, final);
}

QString carpetaDe(const QString& fichero)
{
    return QFileInfo(fichero).absolutePath();
}

} // namespace

QString TemporalDeSoporte(const QString& final, const Sesion* sesion)
{
    return final + kMarca + sesion->testigo();
}

SoportesRemesa::SoportesRemesa(const Base& dalvex, const QStringList& finales)
    : m_dalvex(dalvex)
    , m_finales(finales)
{
    for (const QString& f : finales)
        m_temporales << TemporalDeSoporte(f, dalvex.sesion());
}

SoportesRemesa::~SoportesRemesa()
{
    if (!m_conserva)
        for (const QString& f : m_temporales)
            QFile::remove(f);
}

bool SoportesRemesa::crea()
{
    for (const QString& f : m_temporales) {
        QFile::remove(f);
        if (!CreaFicheroPrivado(f)) {
            PonErr(E_FAIL_, QStringLiteral("EjecutaRemesa"), QStringLiteral("No se puede crear el fichero ") + f);
            return false;
        }
    }
    return true;
}

bool SoportesRemesa::anota()
{
    // Made by the first run that posts, inside its transaction: a run that fails
    // leaves the base as it was.
    if (!creaTabla(m_dalvex))
        return false;
    for (qsizetype i = 0; i < m_finales.size(); ++i)
        if (!Ejecuta(m_dalvex,
                QStringLiteral("INSERT INTO ") + m_dalvex.tabla(kTabla)
                    + QStringLiteral(" (Temporal, Final, Testigo) VALUES (?, ?, ?)"),
                { m_temporales.at(i), m_finales.at(i), m_dalvex.sesion()->testigo() }))
            return false;
    return true;
}

bool SoportesRemesa::ponEnSuSitio()
{
    // Posted: a file that could not take its name is kept for the user.
    m_conserva = true;
    bool todos = true;
    for (qsizetype i = 0; i < m_finales.size(); ++i) {
        if (!ponEnSitio(m_temporales.at(i), m_finales.at(i))) {
            todos = false;
            continue;
        }
        // A row left behind is cleared by the next run, which finds the file in place.
        quitaFila(m_dalvex, m_temporales.at(i));
    }
    return todos;
}

bool RecuperaSoportes(const Base& dalvex, const QStringList& finales, RecuperacionSoportes& r)
{
    Sesion* sesion = dalvex.sesion();
    QSet<QString> carpetas;
    for (const QString& f : finales)
        carpetas.insert(carpetaDe(f));
    struct Fila {
        QString temporal, final, testigo;
    };
    QList<Fila> filas;
    // Without the table no run has posted a file yet; a failed look removes nothing.
    LimpiaErr();
    const bool hay = ExisteTabla(dalvex, kTabla);
    if (Err().numero != 0)
        return false;
    if (hay) {
        auto q = Consulta(dalvex,
            QStringLiteral("SELECT Temporal, Final, Testigo FROM ") + dalvex.tabla(kTabla)
                + QStringLiteral(" ORDER BY RECNO"));
        if (!q)
            return false;
        while (q->next())
            filas << Fila { q->value(0).toString(), q->value(1).toString(), q->value(2).toString() };
    }
    QSet<QString> anotados;
    for (const Fila& f : filas) {
        anotados.insert(QFileInfo(f.temporal).absoluteFilePath());
        // Only a file of these folders, named as a run names it, of a session gone.
        if (f.testigo.isEmpty() || f.testigo == sesion->testigo() || !carpetas.contains(carpetaDe(f.final))
            || f.temporal != f.final + kMarca + f.testigo || sesion->viva(f.testigo))
            continue;
        if (QFile::exists(f.temporal)) {
            // A name this run writes again would be taken from it at once.
            if (!finales.contains(f.final) && !QFile::exists(f.final) && QFile::rename(f.temporal, f.final)) {
                r.puestos << f.final;
                quitaFila(dalvex, f.temporal);
            } else {
                r.conservados << f.temporal;
            }
        } else if (QFile::exists(f.final)) {
            quitaFila(dalvex, f.temporal);
        }
    }
    // Without a row, the run that wrote it rolled back: it goes (it holds bank
    // accounts and amounts).
    for (const QString& c : carpetas) {
        QDir carpeta(c);
        for (const QString& n :
            carpeta.entryList({ QStringLiteral("*") + kMarca + QStringLiteral("*") }, QDir::Files | QDir::Hidden)) {
            const QString testigo = n.mid(n.lastIndexOf(kMarca) + kMarca.size());
            if (anotados.contains(carpeta.absoluteFilePath(n)) || testigo == sesion->testigo() || sesion->viva(testigo))
                continue;
            carpeta.remove(n);
        }
    }
    return true;
}

QString TextoRecuperacion(const RecuperacionSoportes& r)
{
    QString t;
    if (!r.puestos.isEmpty())
        t += QStringLiteral("Un puesto que se detuvo tras contabilizar una Remesa no llegó a dar nombre a su soporte; "
                            "queda ahora en ")
            + r.puestos.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!r.conservados.isEmpty()) {
        if (!t.isEmpty())
            t += SaltosDeLinea(2);
        t += QStringLiteral("El soporte de una Remesa contabilizada por un puesto que se detuvo queda en ")
            + r.conservados.join(QStringLiteral(", "))
            + QStringLiteral(", porque su nombre es el de otro soporte: compruebe cuál debe ir al banco y "
                             "renómbrelo.");
    }
    return t;
}

FnTrasContabilizarRemesa PonTrasContabilizarRemesa(FnTrasContabilizarRemesa f)
{
    return g_tras.exchange(f);
}

void TrasContabilizarRemesa()
{
    if (FnTrasContabilizarRemesa f = g_tras.load())
        f();
}

} // namespace velmor
