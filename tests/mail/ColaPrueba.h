/*
 * Queues settlement mails and keeps what is needed to check them after sending. The constructor
 * makes the PDF folder and the settings for the local server; prepara() must succeed before
 * encola(), because it creates the table that encola() fills. A queued mail is a file, a row and
 * an entry in pdfs, so a test can compare a received attachment with the bytes written and ask
 * cola() which rows are left.
 */
#pragma once
// A settlement mail queue for one test: the property base with its ENVIOSMAIL table
// on either engine, the PDFs in a folder and a local STARTTLS server to send to.

#include "EntornoPrueba.h"
#include "ServidorSmtpPrueba.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Sql.h"
#include "mail/ColaCorreo.h"
#include "schema/FlsKum.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace velmor::prueba {

struct Cola {
    EntornoPrueba e;
    SesionPrueba s;
    Base kum;
    QString carpetaPdf;
    // This initializer calls e.carpeta(), so e has to stay declared above it.
    ServidorSmtpPrueba smtp{ServidorSmtpPrueba::Modo::StartTls, e.carpeta()};
    AjustesCorreo a;
    QMap<QString, QByteArray> pdfs;

    explicit Cola(Motor motor)
        : s(e, motor)
    {
        kum = s.base(QStringLiteral("kum_prueba"));
        // The closing slash matters: encola() appends the file name directly to this path.
        carpetaPdf = e.ruta(QStringLiteral("DirPdfs/01/"));
        QDir().mkpath(carpetaPdf);
        a.quienManda = QStringLiteral("Oficina");
        a.hostCorreo = QStringLiteral("127.0.0.1");
        a.direcRespu = QStringLiteral("oficina@example.com");
        a.puerto = smtp.serverPort();
        a.ficheroCA = smtp.ficheroCertificado();
    }
    bool prepara() { return s.disponible() && CreaTablaEnviosMail(kum) && smtp.arrancado(); }
    bool encola(const QString& pdf, const QString& direccion, const QString& tipo = QStringLiteral("O"),
                const QString& pendiente = QStringLiteral("0"))
    {
        // The name makes the contents differ between files, and the 500 bytes after it run from 0
        // to 255 and then from 0 to 243, so they include NUL, line breaks and non-ASCII values.
        // For "a.pdf" that is 9 + 5 + 500 = 514 bytes.
        QByteArray datos = "%PDF-1.4 " + pdf.toLatin1();
        for (int i = 0; i < 500; ++i)
            datos += char(i);
        QFile f(carpetaPdf + pdf);
        if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
            return false;
        pdfs.insert(pdf, datos);
        // Reached only after the file was written in full. The local text carries outer blanks and
        // a non-ASCII character, and pendiente must be text that deTexto() can convert, with a
        // decimal comma as in "123,45".
        return Ejecuta(kum,
                       QStringLiteral("INSERT INTO ") + kum.tabla(QStringLiteral("ENVIOSMAIL"))
                           + QStringLiteral(" (DoctoPdf, DirecDelMail, TipoLiq, FeLiq, TxCo, PtsLiquid, TxLocal, "
                                            "RbosPdtesProp) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {pdf, direccion, tipo, QDate(2009, 3, 31), QStringLiteral("GASTOS PRIMER TRIMESTRE"),
                        QVariant::fromValue(*Importe::deTexto(QStringLiteral("123,45"))),
                        QStringLiteral("  PISO 1º A  "),
                        QVariant::fromValue(*Importe::deTexto(pendiente))});
    }
    // Names come in RECNO order. A failed query gives an empty list, just like an empty queue.
    QStringList cola()
    {
        QStringList r;
        auto q = Consulta(kum, QStringLiteral("SELECT DoctoPdf FROM ") + kum.tabla(QStringLiteral("ENVIOSMAIL"))
                                   + QStringLiteral(" ORDER BY RECNO"));
        while (q && q->next())
            r << q->value(0).toString();
        return r;
    }
    // The queue refuses to let the row of `pdf` go: its delete fails, or ends
    // refusing when `quita`.
    bool impideBorrar(const QString& pdf, bool quita = false)
    {
        // The trigger has a fixed name, so one PDF can be blocked at a time, and pdf is ignored
        // when quita is set. Rows of other PDFs can still be deleted.
        QSqlQuery q(s.sesion().db());
        if (s.sesion().motor() == Motor::SQLite)
            return quita ? q.exec(QStringLiteral("DROP TRIGGER kum_prueba.no_borra"))
                         : q.exec(QStringLiteral("CREATE TRIGGER kum_prueba.no_borra BEFORE DELETE ON ENVIOSMAIL WHEN "
                                                 "OLD.DoctoPdf = '")
                                  + pdf + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'borrado impedido'); END"));
        if (quita)
            return q.exec(QStringLiteral("DROP TRIGGER no_borra ON kum_prueba.enviosmail"));
        // PostgreSQL needs a function behind the trigger. It returns OLD for the other rows
        // because a Null from a BEFORE DELETE trigger would silently skip their delete. Removing
        // the trigger leaves the function in place, where it blocks nothing by itself.
        return q.exec(QStringLiteral("CREATE FUNCTION kum_prueba.no_borra() RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN IF OLD.DoctoPdf = '")
                      + pdf + QStringLiteral("' THEN RAISE EXCEPTION 'borrado impedido'; END IF; RETURN OLD; END $$"))
               && q.exec(QStringLiteral("CREATE TRIGGER no_borra BEFORE DELETE ON kum_prueba.enviosmail FOR EACH ROW "
                                        "EXECUTE FUNCTION kum_prueba.no_borra()"));
    }
    // The settings as the mail window reads them.
    void grabaAjustes() const { GrabaAjustesPrueba(a); }
    // Points the sender at the same folder where encola() writes the PDFs.
    OpcionesCola opciones() const
    {
        OpcionesCola o;
        o.carpetaPdf = carpetaPdf;
        o.mascara = MascaraDeImporte(2);
        return o;
    }
};


} // namespace velmor::prueba
