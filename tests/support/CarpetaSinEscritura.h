#pragma once
// A folder that takes no new file while the object lives, also for a test run as root:
// its mode allows no writing, and root's override of file permissions is dropped from
// the calling thread meanwhile.

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmor::prueba {

class CarpetaSinEscritura {
public:
    explicit CarpetaSinEscritura(const QString& carpeta)
        : m_carpeta(carpeta)
    {
        QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::ExeOwner);
        m_root = geteuid() == 0 && anulacion(false);
    }
    ~CarpetaSinEscritura()
    {
        if (m_root)
            anulacion(true);
        QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    CarpetaSinEscritura(const CarpetaSinEscritura&) = delete;
    CarpetaSinEscritura& operator=(const CarpetaSinEscritura&) = delete;

    // Whether a file really cannot be made there.
    bool cerrada() const
    {
        QTemporaryFile f(m_carpeta + QStringLiteral("/prueba-XXXXXX"));
        return !f.open();
    }

private:
    static bool anulacion(bool pon)
    {
        __user_cap_header_struct cabecera { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct datos[2] {};
        if (syscall(SYS_capget, &cabecera, datos) != 0)
            return false;
        const __u32 bit = 1u << CAP_DAC_OVERRIDE;
        datos[0].effective = pon ? datos[0].effective | bit : datos[0].effective & ~bit;
        return syscall(SYS_capset, &cabecera, datos) == 0;
    }

    QString m_carpeta;
    bool m_root = false;
};

} // namespace velmor::prueba
