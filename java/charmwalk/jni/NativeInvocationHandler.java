package charmwalk.jni;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Implements a Java interface for a C++ object: every interface call goes to native code with
 * the method name and its arguments. The handle names the C++ object; a handle whose object is
 * gone answers with defaults.
 */
public final class NativeInvocationHandler implements InvocationHandler {
    private final long handle;
    private final String interfaceName;

    private NativeInvocationHandler(long handle, String interfaceName) {
        this.handle = handle;
        this.interfaceName = interfaceName;
    }

    public static Object create(String interfaceName, long handle) throws ClassNotFoundException {
        ClassLoader loader = ClassLoader.getSystemClassLoader();
        Class<?> type = Class.forName(interfaceName, true, loader);
        if (!type.isInterface()) {
            throw new IllegalArgumentException(interfaceName + " is not an interface");
        }
        return Proxy.newProxyInstance(loader, new Class<?>[] {type}, new NativeInvocationHandler(handle, interfaceName));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals":
                    return args != null && args.length == 1 && proxy == args[0];
                case "hashCode":
                    return System.identityHashCode(proxy);
                default:
                    return "NativeProxy[" + interfaceName + "]";
            }
        }
        Object result = invokeNative(handle, method.getName(), args == null ? new Object[0] : args);
        return fit(result, method.getReturnType());
    }

    // A result that does not match the declared type becomes the type's default.
    private static Object fit(Object result, Class<?> type) {
        if (type == void.class) return null;
        if (type.isPrimitive()) {
            if (type == boolean.class) return result instanceof Boolean ? result : Boolean.FALSE;
            if (type == int.class) return result instanceof Integer ? result : Integer.valueOf(0);
            if (type == long.class) return result instanceof Integer ? Long.valueOf((Integer) result) : Long.valueOf(0);
            if (type == float.class) return result instanceof Integer ? Float.valueOf((Integer) result) : Float.valueOf(0);
            if (type == double.class) return result instanceof Integer ? Double.valueOf((Integer) result) : Double.valueOf(0);
            if (type == short.class) return Short.valueOf((short) 0);
            if (type == byte.class) return Byte.valueOf((byte) 0);
            return Character.valueOf((char) 0);
        }
        return type.isInstance(result) ? result : null;
    }

    private static native Object invokeNative(long handle, String method, Object[] args);
}
